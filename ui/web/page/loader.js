// Starts Quorvane in the page: picks the build this browser runs (with
// WebAssembly SIMD where there is some, the portable one elsewhere), starts
// it, keeps what is pressed in its window until it has started, and keeps
// the release for visits with no network.
'use strict';

(() => {
  const show = (id) => { document.getElementById(id).hidden = false; };
  // The page holds the window before its module arrives (the build wrote it
  // from the control table), its buttons disabled until now; browsers that
  // know blocking="render" paint it only once this has run. A button pressed
  // before the module has taken the window over waits, shown as waiting, and
  // the fields stay as the press found them; the module is given each press
  // once, in order. A second press of a waiting button is the same press.
  const form = document.getElementById('frmVorbix');
  const buttons = Array.from(form.querySelectorAll('button'));
  const fields = Array.from(form.querySelectorAll('input:not([readonly])'));
  const waiting = [];
  const hold = (button) => {
    if (button.disabled || waiting.includes(button)) return;
    waiting.push(button);
    button.dataset.waiting = '';
    form.dataset.waiting = '';
    for (const field of fields) field.readOnly = true;
  };
  const onClick = (event) => {
    const button = event.target.closest('button');
    if (button) hold(button);
  };
  // Access keys, until the module takes them (the input has the focus from
  // the page itself, autofocus, and keeps what is typed there). A button's
  // access key presses it, as the module takes them
  // (ui/web/dom.js): Alt, or Control+Option on macOS, with the key's letter
  // in the keyboard's layout, or its place where the layout types none
  // (another script; macOS, whose Option changes the character).
  const mac = /Mac|iPhone|iPad/.test(navigator.userAgentData ? navigator.userAgentData.platform : navigator.platform);
  const onKey = (event) => {
    if (mac ? !event.ctrlKey || !event.altKey || event.metaKey : !event.altKey || event.ctrlKey || event.metaKey) return;
    const typed = event.key;
    const other = mac || (typed.length === 1 && typed.toLowerCase() !== typed.toUpperCase());
    const letter = /^[a-z]$/i.test(typed) ? typed.toUpperCase()
      : other && /^Key[A-Z]$/.test(event.code) ? event.code.slice(3) : '';
    const button = letter && buttons.find((b) => b.dataset.accessKey === letter);
    if (!button) return;
    event.preventDefault();
    button.focus();
    hold(button);
  };
  const release = () => {
    form.removeEventListener('click', onClick, true);
    document.removeEventListener('keydown', onKey, true);
    for (const field of fields) field.readOnly = false;
    for (const button of waiting) delete button.dataset.waiting;
    delete form.dataset.waiting;
    return waiting.splice(0);
  };
  // No control may seem to work without the module: the window goes, the
  // notice stays.
  const fail = (id) => {
    release();
    form.hidden = true;
    show(id);
  };

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.validate !== 'function') {
    fail('cannot-run');
    return;
  }
  form.addEventListener('click', onClick, true);
  document.addEventListener('keydown', onKey, true);
  for (const button of buttons) button.disabled = false;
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
    // it has taken the window over, unless the page's side of it failed: the
    // module reports no such error, and the page must not seem to work.
    // Nothing the user does comes in between: the presses that waited go to
    // the module's own listeners, and no later one is held.
    new Promise((started) => started(Quorvane())).then(() => {
      if (!('running' in form.dataset)) {
        fail('no-window');
        return;
      }
      for (const button of release()) button.click();
    }, () => fail('failed'));
  });
  script.addEventListener('error', () => fail('failed'));
  // Fetched once the browser has told of the window's first paint, so that
  // the paint is all of it and waits for nothing the module does. Where it
  // tells of none, a frame later; a page out of sight paints nothing, and
  // fetches the module at once. The app's manifest and its icons come then
  // too: named in the page, they were asked for as the page loaded, which
  // could come before its first paint, and the paint waited for them.
  const link = (rel, href) => {
    const element = document.createElement('link');
    element.rel = rel;
    element.href = href;
    return element;
  };
  const fetch = () => document.head.append(script, link('manifest', 'manifest.webmanifest'),
    link('apple-touch-icon', 'icon-180.png'));
  const paints = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
  if (document.hidden) {
    fetch();
  } else if (paints && paints.includes('paint')) {
    const observer = new PerformanceObserver((list) => {
      if (!list.getEntriesByName('first-contentful-paint').length) return;
      observer.disconnect();
      fetch();
    });
    observer.observe({type: 'paint', buffered: true});
  } else {
    requestAnimationFrame(() => setTimeout(fetch));
  }

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Without it the page still works, only not offline.
    });
  }
})();
