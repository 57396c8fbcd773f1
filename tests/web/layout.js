// Where the page placed the window and its controls, in CSS pixels,
// evaluated in the page by a browser's automation protocol:
//   viewport WIDTH HEIGHT ZOOM
//   frmVorbix LEFT TOP WIDTH HEIGHT     (in the viewport)
//   CONTROL LEFT TOP WIDTH HEIGHT       (in the form), one line per control
(() => {
  const form = document.getElementById('frmVorbix');
  const at = form.getBoundingClientRect();
  const round = (value) => Math.round(value * 100) / 100;
  const line = (name, r, x, y) => [name, round(r.left - x), round(r.top - y), round(r.width), round(r.height)].join(' ');
  const lines = [
    ['viewport', document.documentElement.clientWidth, document.documentElement.clientHeight,
     window.devicePixelRatio].join(' '),
    line('frmVorbix', at, 0, 0),
  ];
  for (const control of form.children) lines.push(line(control.id, control.getBoundingClientRect(), at.left, at.top));
  return lines.join('\n') + '\n';
})()
