// The window's controls as elements of the page, for ui/web/frm_vorbix.cpp.
// (Written without ?., ??, spreads and destructuring, which emscripten 3.1's
// minifier cannot read.)
// Only what the browser forces lives here: taking over the elements the page
// holds, moving texts in and out of the module's memory (with units.js), the
// events a page must listen for, the access keys, the clipboard, the question
// and the end. The behaviour is the shared handlers'.

mergeInto(LibraryManager.library, {
  // From Emscripten 3.1.35 on, the string helpers are library functions that
  // are left out unless a library names them; before, they were always there
  // and had no such names.
  $QuorvaneDom__deps: ['quorvane_raise', '$QuorvaneUnits'].concat(
      ['$UTF8ToString', '$UTF16ToString'].filter((helper) => helper in LibraryManager.library)),
  $QuorvaneDom: {
    // ControlKind and ControlEvent, by their numbers.
    LABEL: 0, TEXT_FIELD: 1, READ_ONLY_TEXT_FIELD: 2, BUTTON: 3,
    CLICK: 0, CHANGE: 1, GOT_FOCUS: 2,
    controls: [],
    form: null,
    // Events that arrive while a handler waits (for the clipboard or the
    // question) run after it, one at a time, each to completion.
    waiting: [],
    ended: false,
    // macOS gives access keys to Control+Option; the others to Alt.
    onMac: function() {
      const data = navigator.userAgentData;
      return /Mac|iPhone|iPad/.test(data ? data.platform : navigator.platform);
    },

    raise: function(control, event) {
      if (QuorvaneDom.ended) return;
      if (Asyncify.currData || QuorvaneDom.waiting.length) {
        QuorvaneDom.waiting.push([control, event]);
        return;
      }
      QuorvaneDom.run(control, event);
    },
    run: function(control, event) {
      _quorvane_raise(control, event);
      if (Asyncify.currData) {
        Asyncify.whenDone().then(() => {
          const next = QuorvaneDom.waiting.shift();
          if (next && !QuorvaneDom.ended) QuorvaneDom.run(next[0], next[1]);
        });
      } else if (QuorvaneDom.waiting.length && !QuorvaneDom.ended) {
        const next = QuorvaneDom.waiting.shift();
        QuorvaneDom.run(next[0], next[1]);
      }
    },

    // A field's text is its value; a label's or a button's, its caption.
    value: function(element) {
      return element.tagName === 'INPUT' ? element.value : element.textContent;
    },

    // caption: "&" marks the access key, which is underlined.
    caption: function(element, caption) {
      const at = caption.indexOf('&');
      if (at < 0 || at + 1 >= caption.length) {
        element.textContent = caption;
        return null;
      }
      const key = document.createElement('u');
      key.textContent = caption[at + 1];
      element.append(caption.slice(0, at), key, caption.slice(at + 2));
      return caption[at + 1].toUpperCase();
    },

    // The letter a key types, as the desktop programs take it: the key's own
    // letter in the keyboard's layout, wherever that puts it. On macOS
    // Option changes what a key types (Option+Q types œ), so there the
    // letter comes from the layout's map where the browser offers one.
    layout: null,
    readLayout: function() {
      if (!navigator.keyboard || !navigator.keyboard.getLayoutMap) return;
      navigator.keyboard.getLayoutMap().then((map) => { QuorvaneDom.layout = map; }, () => {});
    },
    letter: function(event) {
      let typed = event.key;
      if (QuorvaneDom.onMac() && QuorvaneDom.layout && QuorvaneDom.layout.has(event.code)) {
        typed = QuorvaneDom.layout.get(event.code);
      }
      if (typed.length === 1 && /^[a-z]$/i.test(typed)) return typed.toUpperCase();
      // A layout of another script (Cyrillic, Greek) has no such letters:
      // there, as on the desktop, the key of the US layout's place counts;
      // and on macOS without a map, where Option has changed the character.
      const latinless = typed.length === 1 && typed.toLowerCase() !== typed.toUpperCase();
      if ((latinless || (QuorvaneDom.onMac() && !QuorvaneDom.layout)) && /^Key[A-Z]$/.test(event.code)) {
        return event.code.slice(3);
      }
      return '';
    },

    // The question's Yes and No as the platform's message box words them in
    // the browser's language: each of the browser's languages in turn, its
    // whole tag and then the language alone (de-AT, then de), as Qt picks
    // its translation. The words are Qt's, put in the page by the build
    // (question-words.js); Qt's own English where it has none (null), for
    // English, and where no language is found.
    questionWords: function() {
      const english = {lang: 'en', yes: '&Yes', no: '&No'};
      const all = self.quorvaneQuestionWords || {};
      const tags = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
      for (const tag of tags) {
        const whole = String(tag).toLowerCase();
        for (const key of [whole, whole.split('-')[0]]) {
          if (key === 'en') return english;
          if (Object.prototype.hasOwnProperty.call(all, key)) {
            return all[key] ? {lang: key, yes: all[key].yes, no: all[key].no} : english;
          }
        }
      }
      return english;
    },

    onKeyDown: function(event) {
      const chord = QuorvaneDom.onMac() ? event.ctrlKey && event.altKey && !event.metaKey
                                    : event.altKey && !event.ctrlKey && !event.metaKey;
      if (!chord) return;
      const letter = QuorvaneDom.letter(event);
      const button = letter && QuorvaneDom.controls.find((c) => c.dataset.accessKey === letter);
      if (!button) return;
      event.preventDefault();
      if (button.disabled || QuorvaneDom.ended || document.querySelector('dialog[open]')) return;
      // As on the desktop, the key moves the focus to its button as it presses it.
      button.focus();
      button.click();
    },

    // A press of a mouse button that focuses a field goes on to place the
    // caret, so the focus is reported once the press is over, wherever it
    // ends, and what the handler selects stays selected. A tap comes as such
    // a press too, pressed and released at once after the touch has ended.
    pressing: false,
    afterPress: null,
    onPress: function(event) {
      const D = QuorvaneDom;
      const then = D.afterPress;
      // A new press drops what an earlier one left waiting, had its release
      // gone unseen: it must not select what this press places a caret in.
      D.afterPress = null;
      D.pressing = event.type === 'mousedown';
      if (then && !D.pressing) setTimeout(then);
    },
    onFocus: function(control, element) {
      const D = QuorvaneDom;
      const report = () => {
        if (document.activeElement === element) D.raise(control, D.GOT_FOCUS);
      };
      if (D.pressing) D.afterPress = report;
      else report();
    },

    announce: function(words) {
      const status = document.getElementById('status');
      if (!status) return;
      // Emptied first, so that the same words said again are said again.
      status.textContent = '';
      setTimeout(() => { status.textContent = words; }, 50);
    },
  },

  // The page holds the window already, written from the control table by
  // the build (ui/web/page/form_markup.cpp): its elements are taken over as
  // they are, with whatever was typed in them.
  quorvane_dom_adopt__deps: ['$QuorvaneDom'],
  quorvane_dom_adopt: function(control, name, kind) {
    const D = QuorvaneDom;
    if (!D.form) {
      D.form = document.getElementById('frmVorbix');
      document.addEventListener('keydown', D.onKeyDown, true);
      window.addEventListener('mousedown', D.onPress, true);
      window.addEventListener('mouseup', D.onPress, true);
      if (D.onMac()) {
        D.readLayout();
        window.addEventListener('focus', D.readLayout);  // the layout may change elsewhere
      }
    }
    const element = document.getElementById(UTF8ToString(name));
    if (kind === D.BUTTON) {
      const key = element.dataset.accessKey;
      if (key) element.setAttribute('aria-keyshortcuts', `${D.onMac() ? 'Control+Alt' : 'Alt'}+${key}`);
      element.addEventListener('click', () => D.raise(control, D.CLICK));
    } else if (kind !== D.LABEL) {
      element.addEventListener('input', () => D.raise(control, D.CHANGE));
      element.addEventListener('focus', () => D.onFocus(control, element));
    }
    D.controls[control] = element;
  },

  // Answers whether the focus is in the window already, where the user put
  // it before the module arrived.
  quorvane_dom_show__deps: ['$QuorvaneDom'],
  quorvane_dom_show: function(title) {
    const D = QuorvaneDom;
    document.title = UTF16ToString(title);
    // The form is one window to screen readers, called by its title: they
    // pass it every key and follow its focus, as on the desktop.
    D.form.setAttribute('aria-label', document.title);
    // Taken over: what the page's loader and the tests wait for.
    D.form.dataset.running = '';
    return D.form.contains(document.activeElement) ? 1 : 0;
  },

  quorvane_dom_text_length__deps: ['$QuorvaneDom'],
  quorvane_dom_text_length: function(control) {
    return QuorvaneDom.value(QuorvaneDom.controls[control]).length;
  },

  quorvane_dom_text_read__deps: ['$QuorvaneDom'],
  quorvane_dom_text_read: function(control, to) {
    QuorvaneUnits.write(QuorvaneDom.value(QuorvaneDom.controls[control]), to);
  },

  quorvane_dom_set_text__deps: ['$QuorvaneDom'],
  quorvane_dom_set_text: function(control, text, length) {
    const element = QuorvaneDom.controls[control];
    const value = QuorvaneUnits.read(text, length);
    if (element.tagName === 'INPUT') element.value = value;
    else element.textContent = value;
    // Copy is described by the result it copies, which a screen reader then
    // reads when Convert moves the focus there. Given as the description's
    // own text: described by the field (aria-describedby), Chromium at times
    // worked the description out from the field's text before this change,
    // and reported the focus on Copy with the old one.
    if (element.id === 'txtVorbix') document.getElementById('cmdCopy').setAttribute('aria-description', value);
  },

  quorvane_dom_set_enabled__deps: ['$QuorvaneDom'],
  quorvane_dom_set_enabled: function(control, enabled) {
    QuorvaneDom.controls[control].disabled = !enabled;
  },

  quorvane_dom_focus__deps: ['$QuorvaneDom'],
  quorvane_dom_focus: function(control) {
    QuorvaneDom.controls[control].focus();
  },

  quorvane_dom_select__deps: ['$QuorvaneDom'],
  quorvane_dom_select: function(control, start, length) {
    QuorvaneDom.controls[control].setSelectionRange(start, start + length);
  },

  quorvane_dom_clipboard_write__deps: ['$QuorvaneDom'],
  quorvane_dom_clipboard_write: function(text, length) {
    const value = QuorvaneUnits.read(text, length);
    return Asyncify.handleAsync(async () => {
      try {
        await navigator.clipboard.writeText(value);
        return 1;
      } catch (refused) {
        return 0;  // refused, or no clipboard outside a secure context
      }
    });
  },

  quorvane_dom_beep__deps: ['$QuorvaneDom'],
  quorvane_dom_beep: function() {
    try {
      const audio = QuorvaneDom.audio || (QuorvaneDom.audio = new AudioContext());
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 880;
      volume.gain.value = 0.1;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (silent) {
      // No sound here; the words below still reach a screen reader.
    }
    QuorvaneDom.announce('Nothing was copied: the browser did not allow the clipboard.');
  },

  quorvane_dom_message_box__deps: ['$QuorvaneDom'],
  quorvane_dom_message_box: function(prompt, promptLength, style, title, titleLength) {
    const D = QuorvaneDom;
    const words = QuorvaneUnits.read(prompt, promptLength);
    const heading = QuorvaneUnits.read(title, titleLength);
    return Asyncify.handleAsync(() => new Promise((answer) => {
      const dialog = document.createElement('dialog');
      dialog.className = 'message-box';
      dialog.setAttribute('aria-labelledby', 'message-box-title');
      dialog.setAttribute('aria-describedby', 'message-box-prompt');
      const titleBar = document.createElement('h2');
      titleBar.id = 'message-box-title';
      titleBar.textContent = heading;
      const body = document.createElement('p');
      body.id = 'message-box-prompt';
      // The low four bits choose the buttons (4: Yes and No), the next four
      // the icon (32: a question).
      if ((style & 0xF0) === 32) {
        const icon = document.createElement('img');
        icon.src = 'question.svg';
        icon.alt = '';
        icon.width = icon.height = 32;
        body.append(icon);
      }
      body.append(words);
      const buttons = document.createElement('div');
      buttons.className = 'message-box-buttons';
      // Its keys are the buttons', as in the window: screen readers pass them on.
      buttons.setAttribute('role', 'application');
      const yesNo = D.questionWords();
      const choices = (style & 0xF) === 4 ? [[yesNo.yes, 6], [yesNo.no, 7]] : [['OK', 1]];
      for (const choice of choices) {
        const caption = choice[0];
        const number = choice[1];
        const button = document.createElement('button');
        button.type = 'button';
        button.value = number;
        // Said in its own language's voice by a screen reader.
        if (number !== 1) button.lang = yesNo.lang;
        button.dataset.accessKey = D.caption(button, caption) || '';
        button.addEventListener('click', () => dialog.close(String(number)));
        buttons.append(button);
      }
      dialog.append(titleBar, body, buttons);
      const before = document.activeElement;
      dialog.addEventListener('keydown', (event) => {
        // A button's key is a letter of its language, which may be no Latin
        // one (Д, כ): the letter typed counts, besides the Latin one of the key.
        const keys = [D.letter(event), event.key.length === 1 ? event.key.toUpperCase() : ''];
        const chosen = Array.from(buttons.children).find(
            (b) => b.dataset.accessKey && keys.indexOf(b.dataset.accessKey) >= 0);
        if (chosen && !event.ctrlKey && !event.metaKey) {
          event.preventDefault();
          chosen.click();
        } else if (event.key === 'Escape') {
          event.preventDefault();  // a Yes or No question has no way out but its buttons
        } else if (event.key === 'Tab') {
          // The focus stays in the question.
          event.preventDefault();
          const all = Array.from(buttons.children);
          const at = all.indexOf(document.activeElement);
          all[(at + (event.shiftKey ? all.length - 1 : 1)) % all.length].focus();
        }
      });
      dialog.addEventListener('cancel', (event) => event.preventDefault());
      // Everything else on the page, made inert while the question is open.
      const rest = Array.from(document.body.children);
      dialog.addEventListener('close', () => {
        dialog.remove();
        for (const element of rest) element.inert = false;
        // What the browser offers to close a dialog otherwise counts as No.
        const number = Number(dialog.returnValue) || choices[choices.length - 1][1];
        if (before && !D.ended) before.focus();
        answer(number);
      });
      document.body.append(dialog);
      // Not showModal(): that makes the rest of the page inert at once, so that
      // the field a screen reader was in leaves the accessibility tree as the
      // focus moves to Yes; Orca, catching up on that removal after the move,
      // takes the focused Yes as where it already is and says nothing of the
      // question. The focus moves first; the page turns inert a frame later.
      dialog.show();
      // The first button is the default. Described by the question, it says
      // it as it takes the focus, once, whatever a screen reader made of
      // the dialog appearing.
      buttons.firstElementChild.setAttribute('aria-describedby', 'message-box-title message-box-prompt');
      buttons.firstElementChild.focus();
      requestAnimationFrame(() => setTimeout(() => {
        if (dialog.open) for (const element of rest) element.inert = true;
      }));
    }));
  },

  quorvane_dom_end__deps: ['$QuorvaneDom'],
  quorvane_dom_end: function() {
    const D = QuorvaneDom;
    D.ended = true;
    D.waiting.length = 0;
    document.removeEventListener('keydown', D.onKeyDown, true);
    D.form.remove();
    // The focus was in the form: it goes to the closing line, which a screen
    // reader then says, as it says where the focus lands.
    const ended = document.getElementById('ended');
    ended.hidden = false;
    ended.focus();
    // Only a window the browser opened for the page itself closes this way;
    // a tab keeps the line above.
    window.close();
  },
});
