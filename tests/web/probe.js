// The page's controls as the test reads them, evaluated in the page by a
// browser's automation protocol: one line per field and button, of named
// fields, as the desktop programs' probes print them (tests/harness/fields.sh):
//   control=NAME  enabled=0|1  focused=0|1  selection_start=N  selection_end=N  text=TEXT
// Focused means the control has the focus and the page has the keyboard.
// Nothing is printed once the window has gone from the page.
(() => {
  const lines = [];
  for (const control of document.querySelectorAll('#frmVorbix > input, #frmVorbix > button')) {
    const field = control.tagName === 'INPUT';
    lines.push([
      `control=${control.id}`,
      `enabled=${control.disabled ? 0 : 1}`,
      `focused=${control === document.activeElement && document.hasFocus() ? 1 : 0}`,
      `selection_start=${field ? control.selectionStart : 0}`,
      `selection_end=${field ? control.selectionEnd : 0}`,
      `text=${field ? control.value : control.textContent}`,
    ].join('\t') + '\n');
  }
  return lines.join('');
})()
