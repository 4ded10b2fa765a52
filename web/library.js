// The library compiled to WebAssembly, as the page calls it: a table's text
// in, the library's JSON out, and the memory of both given back whatever
// happens. The page loads this file as a script after the library's own;
// node the same way, with a stand-in for the library.
'use strict';

const TrisLibrary = (() => {
  // The calls of module, emscripten's instance of the library:
  //   steps(text, sort): the steps of sorting text's values, as JSON Lines,
  //     {steps, values} (the values as the library read them, as text), or
  //     {refusal}, the library's reason for refusing the text;
  //   counts(text, sort): the work the sort counted, its end line's counts;
  //   mistakeSteps(text, name): the steps of the run of the mistake
  //     learners make named name, as steps() gives them.
  // Memory that runs out is thrown as an Error.
  const wrap = (module) => {
    // A string in the library's memory, given to use(pointer) and freed.
    const withString = (text, use) => {
      const size = module.lengthBytesUTF8(text) + 1;
      const input = module._malloc(size);
      if (!input) throw new Error('out of memory');
      try {
        module.stringToUTF8(text, input, size);
        return use(input);
      } finally {
        module._free(input);
      }
    };
    const call = (fn, text, second) => {
      const output = withString(text, (input) => (typeof second === 'string'
        ? withString(second, (name) => fn(input, name)) : fn(input, second)));
      if (!output) throw new Error('out of memory');
      try {
        return module.UTF8ToString(output);
      } finally {
        module._free(output);
      }
    };
    const stepsOf = (result) => {
      const end = result.indexOf('\n');
      const first = JSON.parse(end < 0 ? result : result.slice(0, end));
      return 'refused' in first ? {refusal: first} : {steps: result, values: first.values.map(String)};
    };
    const sortFlag = (sort) => (sort === 'insertion' ? 1 : 0);
    return {
      steps: (text, sort) => stepsOf(call(module._trisSteps, text, sortFlag(sort))),
      counts: (text, sort) => JSON.parse(call(module._trisCounts, text, sortFlag(sort))).counts,
      mistakeSteps: (text, name) => stepsOf(call(module._trisMistakeSteps, text, String(name))),
    };
  };
  return {wrap};
})();
