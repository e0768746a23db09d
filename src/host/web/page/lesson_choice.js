// The page's lesson menu: the lessons with their titles and a mark on the
// ones passed, the chosen lesson's files for the next flight, and the
// verdict shown as the page's status and kept when passed.
import { isVerdict, kLessonCount, lessonFiles, lessonTitle, lineSplitter, passedLesson, passedLessons, recordPassed } from './lessons.js';

let menu = null;
let split = null;

async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`cannot load ${url}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

async function fillMenu() {
  const passed = passedLessons(localStorage);
  for (let number = 1; number <= kLessonCount; ++number) {
    let option = menu.querySelector(`option[value="${number}"]`);
    if (option === null) {
      option = document.createElement('option');
      option.value = String(number);
      menu.append(option);
      const text = new TextDecoder().decode(await fetchBytes(`lessons/${number}.lesson`));
      option.dataset.title = lessonTitle(text);
    }
    option.textContent = `${number} ${option.dataset.title}${passed.has(number) ? ' (passed)' : ''}`;
  }
}

// Fills the menu (select) and flies the lesson chosen.
export function chooseLesson(select, fly) {
  menu = select;
  fillMenu().catch((error) => console.warn(`the lessons cannot be listed: ${error.message}`));
  menu.addEventListener('change', fly);
}

// The lesson chosen for the next flight, {number, files}, or null.
export async function lessonSettings() {
  split = null;
  if (menu === null || menu.value === '') return null;
  const number = Number(menu.value);
  return { number, files: await lessonFiles(number, fetchBytes) };
}

// The flight's standard output: a verdict becomes the page's status, and
// a lesson passed is kept.
export function onLessonOutput(text, setStatus) {
  if (split === null) {
    split = lineSplitter((text) => {
      // A line may follow a question on the same line.
      const at = text.search(/lesson \S+: /);
      if (at < 0) return;
      const line = text.slice(at);
      setStatus(line);
      const number = passedLesson(line);
      if (number !== null) {
        recordPassed(localStorage, number);
        fillMenu().catch(() => undefined);
      }
      if (isVerdict(line)) split = null;
    });
  }
  split(text);
}
