// page_units_test.cpp's side: the reference is a string made unit by unit.
mergeInto(LibraryManager.library, {
  $QuorvaneTestString: function(pointer, length) {
    let text = '';
    for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU16[(pointer >> 1) + i]);
    return text;
  },
  quorvane_test_read__deps: ['$QuorvaneUnits', '$QuorvaneTestString'],
  quorvane_test_read: function(text, length) {
    return QuorvaneUnits.read(text, length) === QuorvaneTestString(text, length) ? 1 : 0;
  },
  quorvane_test_write__deps: ['$QuorvaneUnits', '$QuorvaneTestString'],
  quorvane_test_write: function(text, length, to) {
    QuorvaneUnits.write(QuorvaneTestString(text, length), to);
  },
});
