// The element builder of the views that draw the page's regions:
// element(tag, attributes, ...children) makes tag with its attributes set,
// `text` among them its text (never markup, so that a learner's name or an
// answer pasted cannot become a part of the page), and children appended.
'use strict';

const TrisDom = (() => {
  const element = (tag, attributes = {}, ...children) => {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      if (name === 'text') e.textContent = value;
      else e.setAttribute(name, value);
    }
    e.append(...children);
    return e;
  };
  return {element};
})();
