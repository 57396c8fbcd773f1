// Where the page placed the window and its controls, in CSS pixels,
// evaluated in the page by a browser's automation protocol, a line each of
// named fields (tests/harness/fields.sh):
//   control=viewport  width=W  height=H  zoom=Z
//   control=frmVorbix  left=X  top=Y  width=W  height=H   (in the viewport)
//   control=NAME  left=X  top=Y  width=W  height=H        (in the form), one per control
(() => {
  const form = document.getElementById('frmVorbix');
  const at = form.getBoundingClientRect();
  const round = (value) => Math.round(value * 100) / 100;
  const line = (name, r, x, y) => [`control=${name}`, `left=${round(r.left - x)}`, `top=${round(r.top - y)}`,
    `width=${round(r.width)}`, `height=${round(r.height)}`].join('\t');
  const lines = [
    [`control=viewport`, `width=${document.documentElement.clientWidth}`,
     `height=${document.documentElement.clientHeight}`, `zoom=${window.devicePixelRatio}`].join('\t'),
    line('frmVorbix', at, 0, 0),
  ];
  for (const control of form.children) lines.push(line(control.id, control.getBoundingClientRect(), at.left, at.top));
  return lines.join('\n') + '\n';
})()
