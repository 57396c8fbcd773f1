// Starts Quorvane in the page: picks the build this browser runs (with
// WebAssembly SIMD where there is some, the portable one elsewhere), starts
// it, and keeps the release for visits with no network.
'use strict';

(() => {
  const show = (id) => { document.getElementById(id).hidden = false; };
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.validate !== 'function') {
    show('cannot-run');
    return;
  }
  // A function returning one v128 constant: valid only where SIMD is.
  const simd = WebAssembly.validate(new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // magic, version 1
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // type: () -> v128
    0x03, 0x02, 0x01, 0x00,                          // one function of that type
    0x0a, 0x16, 0x01, 0x14, 0x00, 0xfd, 0x0c,        // its code: v128.const
    ...new Array(16).fill(0), 0x0b,                  // sixteen zero bytes, end
  ]));
  const script = document.createElement('script');
  script.src = simd ? 'quorvane-simd128.js' : 'quorvane-portable.js';
  script.addEventListener('load', () => {
    // The module runs its main as it resolves, in the same turn, so by then
    // the window is up, unless the page's side of it failed: the module
    // reports no such error, and the page must not stay blank.
    new Promise((started) => started(Quorvane())).then(() => {
      const form = document.getElementById('frmVorbix');
      if (!form || form.hidden) show('no-window');
    }, () => show('failed'));
  });
  script.addEventListener('error', () => show('failed'));
  document.head.append(script);

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Without it the page still works, only not offline.
    });
  }
})();
