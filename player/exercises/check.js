// The region "Check your trace", below the exercises: the learner pastes
// what their own program printed for the table the player shows, and the
// region says whether it is the library's output, line for line, or the
// first line that is not, with "Show it in the player" at the step that
// wrote that line. The comparison is tracecheck.js's; the paste is only
// ever read as text, and never put in the page but as text. Attached by the
// player's script; node can load it too, but it draws into a document.
'use strict';

const TrisCheck = (() => {
  const $ = (id) => document.getElementById(id);

  // Draws the region for player, on the table it shows and each it is
  // given.
  function attach(player) {
    const form = $('tris-check-form');
    const paste = $('tris-check-paste');
    const lead = $('tris-check-lead');
    const message = $('tris-check-message');
    const box = $('tris-check-verdict');
    // The field holds one character more than is read, so that a longer
    // paste is cut by the browser at once, never held whole, and still seen
    // to be longer.
    paste.maxLength = TrisTraceCheck.mostCharacters + 1;
    let t = player.t;
    // The verdict shown, kept to be said again in another language; dropped
    // when the player is given another table, which it no longer speaks of.
    let verdict = null;

    // Names the table shown and what to paste for its sort.
    function describe() {
      const r = player.replay;
      lead.textContent = r ? t.checkLead(r.values.length ? r.values.join(' ') : t.checkNoValues, r.sort === 'merge') : '';
    }

    // Shows the verdict; focus moves to "Show it in the player" when asked
    // and there is one, as after an exercise's verdict.
    function render(focus) {
      message.textContent = '';
      box.replaceChildren();
      if (!verdict) return;
      const said = TrisTraceCheck.said(t, verdict);
      if (said.alert) {
        message.textContent = said.alert;
        return;
      }
      box.append(...said.said.map((text, k) => {
        const p = document.createElement('p');
        p.textContent = text;
        if (k === 0) p.className = verdict.kind === 'same' ? 'right' : 'wrong';
        return p;
      }));
      if (said.step === null) return;
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'show-step';
      button.textContent = t.showStep;
      button.addEventListener('click', () => {
        player.go(said.step);
        $('tris-player').scrollIntoView({block: 'start'});
        player.buttons.next.focus({preventScroll: true});
      });
      box.append(button);
      if (focus) button.focus();
    }

    form.addEventListener('submit', (event) => {
      event.preventDefault();
      if (!player.replay) return;
      verdict = TrisTraceCheck.compare(paste.value, player.replay);
      render(true);
    });
    // Ctrl+Enter (or Cmd+Enter) compares from the field itself.
    paste.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        form.requestSubmit();
      }
    });
    document.addEventListener('tris-loaded', () => {
      verdict = null;
      describe();
      render(false);
    });
    document.addEventListener('tris-language', (event) => {
      t = event.detail;
      describe();
      render(false);
    });
    describe();
  }

  return {attach};
})();
