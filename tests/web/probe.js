// The page's controls as the test reads them, evaluated in the page by a
// browser's automation protocol: one line per field and button,
// tab-separated, as the desktop programs' probes print them:
//   name  enabled  focused  selection-start  selection-end  text
// Focused means the control has the focus and the page has the keyboard.
// Nothing is printed once the window has gone from the page.
(() => {
  const lines = [];
  for (const control of document.querySelectorAll('#frmVorbix > input, #frmVorbix > button')) {
    const field = control.tagName === 'INPUT';
    lines.push([
      control.id,
      control.disabled ? 0 : 1,
      control === document.activeElement && document.hasFocus() ? 1 : 0,
      field ? control.selectionStart : 0,
      field ? control.selectionEnd : 0,
      field ? control.value : control.textContent,
    ].join('\t') + '\n');
  }
  return lines.join('');
})()
