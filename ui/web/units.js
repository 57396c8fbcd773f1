// Texts between JavaScript strings and the module's memory, as UTF-16 code
// units with their length, so that every unit passes as it is: a lone
// surrogate, a NUL, a byte-order mark at the start. The page (dom.js) moves
// its texts with these, and benchmarks/web times these same functions.
// (Written without ?., ??, spreads and destructuring, which emscripten 3.1's
// minifier cannot read.)

mergeInto(LibraryManager.library, {
  $QuorvaneUnits: {
    // Made on first use: the library is written out as source, not as values.
    decoder: null,

    // The string of length units at pointer.
    read: function(pointer, length) {
      const units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length);
      const decoded = QuorvaneUnits.decode(units);
      if (decoded !== null) return decoded;
      // One by one, in slices that an argument list can hold.
      const parts = [];
      for (let at = 0; at < units.length; at += 8192) {
        parts.push(String.fromCharCode.apply(null, units.subarray(at, at + 8192)));
      }
      return parts.join('');
    },

    // The browser's decoder copies at memory speed, but it knows only
    // well-formed text: null for a lone surrogate, which it would replace.
    decode: function(units) {
      if (typeof TextDecoder !== 'function') return null;
      const decoder = QuorvaneUnits.decoder ||
          (QuorvaneUnits.decoder = new TextDecoder('utf-16le', {fatal: true, ignoreBOM: true}));
      try {
        return decoder.decode(units);
      } catch (lone) {
        return null;
      }
    },

    // Writes text's units at pointer, which has room for text.length.
    write: function(text, pointer) {
      // No encoder writes UTF-16 into memory; the engines compile this loop
      // to plain stores.
      const units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + text.length);
      for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
    },
  },
});
