// A stand-in for the page's document in node, enough for the views that draw
// the player's rows and measure its room (rows.js, room.js): elements with
// their children, text, classes, data, style and attributes, found by id or
// by one class, their boxes placed by a layout the test gives. Each element
// counts the changes made to it (a text, a class, an attribute, a style,
// its children set to other ones), so that a test can tell a redraw that
// writes what did not change. Not a browser: nothing parsed, no event sent,
// no style computed.

// An element's style: its properties, each a string.
class Style {
  setProperty(name, value) {
    this[name] = String(value);
  }

  getPropertyValue(name) {
    return this[name] ?? '';
  }
}

// A text among an element's nodes.
class Text {
  constructor(text, parent) {
    this.nodeName = '#text';
    this.textContent = text;
    this.parentElement = parent;
  }

  remove() {
    this.parentElement.nodes = this.parentElement.nodes.filter((n) => n !== this);
    this.parentElement = null;
  }
}

// A layout that places nothing: every box empty at the origin.
const noLayout = { rect: () => ({ left: 0, top: 0, width: 0, height: 0 }), offsetTop: () => 0, offsetHeight: () => 0,
  clientHeight: () => 0 };

export class Element {
  constructor(document, tag) {
    this.ownerDocument = document;
    this.tagName = tag.toUpperCase();
    this.nodeName = this.tagName;
    this.nodes = [];
    this.parentElement = null;
    this.dataset = {};
    this.changes = 0;
    this.scrollTop = 0;
    this.scrollLeft = 0;
    this.hidden = false;
    this.listeners = {};
    this.attributes = new Map();
    this.classNames = '';
    // Each style property written is a change when it differs.
    const style = new Style();
    this.style = new Proxy(style, {
      set: (target, name, value) => {
        if (target[name] !== String(value)) this.changes += 1;
        target[name] = String(value);
        return true;
      },
      get: (target, name) => (name === 'setProperty'
        ? (property, value) => {
          if (target[property] !== String(value)) this.changes += 1;
          target.setProperty(property, value);
        }
        : target[name]),
    });
  }

  get id() {
    return this.getAttribute('id') ?? '';
  }

  set id(value) {
    this.setAttribute('id', value);
  }

  get className() {
    return this.classNames;
  }

  set className(value) {
    if (this.classNames !== String(value)) this.changes += 1;
    this.classNames = String(value);
  }

  get classList() {
    const names = () => this.classNames.split(' ').filter(Boolean);
    const set = (list) => {
      this.className = list.join(' ');
    };
    return {
      contains: (name) => names().includes(name),
      add: (name) => set(names().includes(name) ? names() : [...names(), name]),
      remove: (name) => set(names().filter((n) => n !== name)),
      toggle: (name, on = !names().includes(name)) => {
        set(on ? [...names().filter((n) => n !== name), name] : names().filter((n) => n !== name));
        return on;
      },
    };
  }

  get textContent() {
    return this.nodes.map((n) => n.textContent).join('');
  }

  set textContent(value) {
    const text = String(value);
    if (this.textContent !== text || this.children.length) this.changes += 1;
    for (const child of this.nodes) child.parentElement = null;
    this.nodes = text ? [new Text(text, this)] : [];
  }

  // The elements among the nodes.
  get children() {
    return this.nodes.filter((n) => n instanceof Element);
  }

  get childNodes() {
    return this.nodes;
  }

  get firstElementChild() {
    return this.children[0] ?? null;
  }

  get lastElementChild() {
    return this.children.at(-1) ?? null;
  }

  get firstChild() {
    return this.nodes[0] ?? null;
  }

  get lastChild() {
    return this.nodes.at(-1) ?? null;
  }

  append(...nodes) {
    if (nodes.length) this.changes += 1;
    for (const node of nodes) {
      if (typeof node === 'string') {
        this.nodes.push(new Text(node, this));
        continue;
      }
      node.remove();
      node.parentElement = this;
      this.nodes.push(node);
    }
  }

  replaceChildren(...nodes) {
    if (nodes.length !== this.nodes.length || nodes.some((n, k) => n !== this.nodes[k])) this.changes += 1;
    for (const child of this.nodes) child.parentElement = null;
    this.nodes = [];
    const changes = this.changes;
    this.append(...nodes);
    this.changes = changes;
  }

  remove() {
    const parent = this.parentElement;
    if (!parent) return;
    parent.nodes = parent.nodes.filter((c) => c !== this);
    parent.changes += 1;
    this.parentElement = null;
  }

  setAttribute(name, value) {
    if (this.attributes.get(name) !== String(value)) this.changes += 1;
    this.attributes.set(name, String(value));
  }

  getAttribute(name) {
    return this.attributes.get(name) ?? null;
  }

  hasAttribute(name) {
    return this.attributes.has(name);
  }

  removeAttribute(name) {
    if (this.attributes.delete(name)) this.changes += 1;
  }

  // The elements below this one, in document order.
  *descendants() {
    for (const child of this.children) {
      yield child;
      yield* child.descendants();
    }
  }

  // A selector of one class (".name"), one id ("#name") or one tag.
  matches(selector) {
    if (selector.startsWith('.')) return this.classList.contains(selector.slice(1));
    if (selector.startsWith('#')) return this.id === selector.slice(1);
    return this.tagName === selector.toUpperCase();
  }

  querySelector(selector) {
    for (const e of this.descendants()) if (e.matches(selector)) return e;
    return null;
  }

  querySelectorAll(selector) {
    return [...this.descendants()].filter((e) => e.matches(selector));
  }

  closest(selector) {
    for (let e = this; e; e = e.parentElement) if (e.matches(selector)) return e;
    return null;
  }

  addEventListener(type, listener) {
    (this.listeners[type] ??= []).push(listener);
  }

  setPointerCapture() {}

  getBoundingClientRect() {
    return this.ownerDocument.layout.rect(this);
  }

  get offsetTop() {
    return this.ownerDocument.layout.offsetTop(this);
  }

  get offsetHeight() {
    return this.ownerDocument.layout.offsetHeight(this);
  }

  get clientHeight() {
    return this.ownerDocument.layout.clientHeight(this);
  }

  // The changes made to this element and those below it.
  changesBelow() {
    let n = this.changes;
    for (const e of this.descendants()) n += e.changes;
    return n;
  }
}

export class Document {
  constructor(layout = {}) {
    this.layout = { ...noLayout, ...layout };
    this.body = new Element(this, 'body');
    this.listeners = {};
  }

  createElement(tag) {
    return new Element(this, tag);
  }

  getElementById(id) {
    return this.body.querySelector(`#${id}`);
  }

  querySelectorAll(selector) {
    return this.body.querySelectorAll(selector);
  }

  addEventListener(type, listener) {
    (this.listeners[type] ??= []).push(listener);
  }

  // An element of tag, its attributes ({class, id, ...}) and children, for
  // a test to build the part of a page it draws into.
  make(tag, attributes = {}, ...children) {
    const e = this.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      if (name === 'class') e.className = value;
      else e.setAttribute(name, value);
    }
    e.append(...children);
    e.changes = 0;
    return e;
  }
}
