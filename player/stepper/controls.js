// What the player's controls decide, apart from the page: which action a
// key stands for, which buttons have nothing to do at a step, how Play
// looks and where it starts from, when the sentence may be said during
// Play, and which "Step by" a link or a sort leaves chosen. No page is
// needed: node loads this file as the page does, as a script before
// the player's.
'use strict';

const TrisControls = (() => {
  // The player's keys and what each does, for a key event's key.
  const keys = {ArrowLeft: 'previous', ArrowRight: 'forward', Home: 'first', End: 'last', ' ': 'toggle'};
  // The keys a button or a switch has no use for, which stay the player's
  // there; a list that opens (a select) keeps Home, End and the up and down
  // arrows, and leaves the player the left and right ones.
  const stepKeys = new Set(['ArrowLeft', 'ArrowRight', 'Home', 'End']);
  const sideKeys = new Set(['ArrowLeft', 'ArrowRight']);

  // The action of a key pressed, or null: none with Alt, Control or Meta
  // held, none where the focus is on a control that handles its keys itself
  // (ownKeys: a field, a slider, a link, a summary...); on a button or a
  // switch only the arrows, Home and End; on a select, the arrows left and
  // right.
  const keyAction = (key, {alt = false, ctrl = false, meta = false, ownKeys = false, onButton = false, onSelect = false} = {}) => {
    if (alt || ctrl || meta || ownKeys) return null;
    if (onButton && !stepKeys.has(key)) return null;
    if (onSelect && !sideKeys.has(key)) return null;
    return keys[key] ?? null;
  };

  // The buttons that have nothing to do at step of last: First and
  // Previous at the first step, Next and Last at the last.
  const buttonsOff = (step, last) => ({first: step === 0, previous: step === 0, next: step === last, last: step === last});

  // How Play looks, playing or not, in the texts t: its label, its mark for
  // a narrow window, and whether it is pressed.
  const playLook = (playing, t) => ({label: playing ? t.pause : t.play, icon: playing ? '❚❚' : '▶', pressed: playing});

  // The step Play starts from: the step shown, but the first once at the
  // last.
  const playFrom = (step, last) => (step === last ? 0 : step);

  // How long to wait before saying the sentence, in milliseconds: nothing
  // but during Play, when a second must pass since the last was said.
  const sayWait = (playing, saidAt, now) => (playing ? saidAt + 1000 - now : 0);

  // The "Step by" of choices (the values a sort offers) that wanted leaves
  // chosen: itself if offered, else every step.
  const byOf = (wanted, choices) => (choices.includes(wanted) ? wanted : 'every');

  // Whether an option of "Step by" that only (its class: 'merge-only',
  // 'insertion-only' or '') marks is offered for sort.
  const offered = (only, sort) => only !== (sort === 'merge' ? 'insertion-only' : 'merge-only');

  // The step shown for step asked, kept within the steps, 0 to last.
  const within = (step, last) => Math.min(Math.max(step, 0), last);

  // Where step of last stands, in the texts t: the count beside the slider
  // and the slider's value as a screen reader says it.
  const position = (step, last, t) => ({count: t.position(step, last), valuetext: t.positionText(step, last)});

  // How far a wheel's turn scrolls a row sideways, in pixels: the turn's
  // sideways part when it is the larger, else its downward part with Shift
  // held, else nothing.
  const sideways = (dx, dy, shift) => (Math.abs(dx) > Math.abs(dy) ? dx : shift ? dy : 0);

  return {keyAction, buttonsOff, playLook, playFrom, sayWait, byOf, offered, within, position, sideways};
})();
