// The place beside the picture for text about the flight, which never
// covers the picture: a status line that stays until replaced (the replay's
// position, a flight's status) and short notices that fade (a device
// connected, a warning).
const kNoticeMs = 6000;
let noticeTimer = null;

const byId = (id) => document.getElementById(id);

// Shows text as the flight's status line beside the picture; '' clears it.
export function showStatus(text) {
  byId('flight-line').textContent = text;
}

// Shows text as a short notice beside the picture for a few seconds.
export function showNotice(text) {
  const notice = byId('notice');
  notice.textContent = text;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => (notice.textContent = ''), kNoticeMs);
}
