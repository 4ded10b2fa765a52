// The page's form: hands the text of the Values field to the library,
// compiled to WebAssembly, and the steps it returns to the player; a refusal
// shows in the alert and leaves the player as it was.
'use strict';

(async () => {
  const form = document.getElementById('tris-form');
  const field = document.getElementById('tris-values');
  const algorithm = document.getElementById('tris-algorithm');
  const alert = document.getElementById('tris-alert');
  const library = await createTrisModule();

  // The steps, or the line that says why the text is refused.
  const stepsOf = (text, sort) => {
    const size = library.lengthBytesUTF8(text) + 1;
    const input = library._malloc(size);
    if (!input) throw new Error('out of memory');
    library.stringToUTF8(text, input, size);
    const output = library._trisSteps(input, sort === 'insertion' ? 1 : 0);
    library._free(input);
    if (!output) throw new Error('out of memory');
    const result = library.UTF8ToString(output);
    library._free(output);
    return result;
  };

  const sort = (first) => {
    const result = stepsOf(field.value, algorithm.value);
    if (!result.startsWith('{')) {
      alert.textContent = result;
      field.setAttribute('aria-invalid', 'true');
      return;
    }
    alert.textContent = '';
    field.removeAttribute('aria-invalid');
    // The first table opens at the step the URL names; a new one at its start.
    window.trisPlayer.load(result, first ? {} : { step: 0 });
    performance.mark(first ? 'tris-first-step' : 'tris-sorted');
  };

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    sort(false);
  });
  sort(true);
})().catch((error) => {
  document.getElementById('tris-alert').textContent = `The library could not start: ${error.message}`;
  console.error(error);
});
