// round_trip.cpp's side in JavaScript: the harness's string goes in and comes
// out through ui/web/units.js, as the page's field values do through dom.js.
mergeInto(LibraryManager.library, {
  quorvane_bench_input_length: function() {
    return Module['benchInput'].length;
  },
  quorvane_bench_input_read__deps: ['$QuorvaneUnits'],
  quorvane_bench_input_read: function(to) {
    QuorvaneUnits.write(Module['benchInput'], to);
  },
  quorvane_bench_output__deps: ['$QuorvaneUnits'],
  quorvane_bench_output: function(text, length) {
    Module['benchOutput'] = QuorvaneUnits.read(text, length);
  },
});
