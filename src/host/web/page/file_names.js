// Names of the files the page gives a program.
// The name a program is given for a user's file, so its messages name the
// file as the desktop's would: the file's own name without its folder,
// characters a shell would need quoted replaced, never taken for an option.
export function programFileName(name) {
  const base = String(name).replace(/^.*[\\/]/, '').replace(/[^A-Za-z0-9._+-]/g, '_') || 'airplane';
  return base.startsWith('-') ? `./${base}` : base;
}
