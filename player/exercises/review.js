// What the learner's own device keeps for them, and the review it gives:
// which kinds of exercise they got wrong, and when, so that "Review" asks
// each again once a day has passed since the miss, then three days after
// the first right answer in review, then a week after the second; the
// third right answer in review takes the kind out of it. A miss, in
// review or not, starts the kind's wait again from a day. The storage and
// the clock are given, so that node can test the schedule with a clock of
// its own; a storage that refuses (a private window, a policy) leaves the
// review off and the page as it would be without it. Stored records are
// read as untrusted: what is not a well-formed record of a kind given is
// dropped. The page loads this file as a script; node the same way.
'use strict';

const TrisReview = (() => {
  const day = 24 * 60 * 60 * 1000;
  // The wait before each review, by the right answers in review so far.
  const waits = [day, 3 * day, 7 * day];
  const reviewKey = 'tris-review';

  // JSON records in storage (getItem, setItem, removeItem, as localStorage
  // has them): available is false when the storage throws, or is not
  // there, on a first write; every later call then does nothing, and
  // reads give null.
  class Store {
    constructor(storage) {
      this.storage = storage;
      this.available = false;
      try {
        const probe = 'tris-probe';
        storage.setItem(probe, '1');
        storage.removeItem(probe);
        this.available = true;
      } catch {
        // Refused: nothing is kept on this device.
      }
    }

    // The record at key as stored, parsed, or null where there is none or
    // it is not JSON.
    read(key) {
      if (!this.available) return null;
      try {
        const text = this.storage.getItem(key);
        return text === null ? null : JSON.parse(text);
      } catch {
        return null;
      }
    }

    // Whether record was kept at key.
    write(key, record) {
      if (!this.available) return false;
      try {
        this.storage.setItem(key, JSON.stringify(record));
        return true;
      } catch {
        return false;
      }
    }

    // Whether a record is kept whose key starts with one of prefixes.
    anyKey(prefixes) {
      if (!this.available) return false;
      try {
        for (let k = 0; k < this.storage.length; ++k) {
          const key = this.storage.key(k);
          if (key !== null && prefixes.some((p) => key.startsWith(p))) return true;
        }
      } catch {
        // None that can be read.
      }
      return false;
    }

    // Removes every record whose key starts with prefix.
    removeAll(prefix) {
      if (!this.available) return;
      try {
        const keys = [];
        for (let k = 0; k < this.storage.length; ++k) {
          const key = this.storage.key(k);
          if (key !== null && key.startsWith(prefix)) keys.push(key);
        }
        for (const key of keys) this.storage.removeItem(key);
      } catch {
        // Nothing more can be done.
      }
    }

    remove(key) {
      if (!this.available) return;
      try {
        this.storage.removeItem(key);
      } catch {
        // Nothing more can be done.
      }
    }
  }

  // The page's storage, or what stands for one that refuses: reading
  // window.localStorage itself throws where storage is refused.
  const pageStorage = () => {
    try {
      return window.localStorage;
    } catch {
      return null;
    }
  };

  // The review of the kinds given, kept in store, by the clock now (in ms).
  // Each kind in review is {since, rights}: since, the time of its last
  // miss or of its last right answer in review; rights, those answers
  // since the miss, 0 to 2.
  class Review {
    constructor(store, kinds, now = () => Date.now()) {
      Object.assign(this, {store, kinds, now});
      this.entries = this.load();
    }

    get available() {
      return this.store.available;
    }

    load() {
      const record = this.store.read(reviewKey);
      const entries = {};
      if (!record || typeof record !== 'object' || record.version !== 1 || !record.kinds
        || typeof record.kinds !== 'object') return entries;
      for (const kind of this.kinds) {
        if (!Object.hasOwn(record.kinds, kind)) continue;
        const entry = record.kinds[kind];
        if (entry && Number.isSafeInteger(entry.since) && entry.since >= 0
          && Number.isInteger(entry.rights) && entry.rights >= 0 && entry.rights < waits.length) {
          entries[kind] = {since: entry.since, rights: entry.rights};
        }
      }
      return entries;
    }

    save() {
      this.store.write(reviewKey, {version: 1, kinds: this.entries});
    }

    // When kind is next due, in ms, or null when it is not in review.
    dueAt(kind) {
      const entry = this.entries[kind];
      return entry ? entry.since + waits[entry.rights] : null;
    }

    // The kinds due now, in the order of the kinds given.
    due() {
      const now = this.now();
      return this.kinds.filter((kind) => this.entries[kind] && this.dueAt(kind) <= now);
    }

    // The kinds in review, due or not.
    kept() {
      return this.kinds.filter((kind) => this.entries[kind]);
    }

    // An answer on kind graded: a wrong one puts the kind in review, its
    // wait a day from now; a right one counts only in review, when the
    // kind was due (asked from the review): it waits longer, or leaves
    // after the third.
    graded(kind, right) {
      if (!this.kinds.includes(kind)) return;
      const now = this.now();
      if (!right) {
        this.entries[kind] = {since: now, rights: 0};
      } else {
        const entry = this.entries[kind];
        if (!entry || this.dueAt(kind) > now) return;
        if (entry.rights + 1 >= waits.length) delete this.entries[kind];
        else this.entries[kind] = {since: now, rights: entry.rights + 1};
      }
      this.save();
    }

    // Every kind out of review, and nothing kept on the device.
    forget() {
      this.entries = {};
      this.store.remove(reviewKey);
    }
  }

  // What the review says, in the texts t: off, nothing in review, or how
  // many kinds are due, and when the next one is when none is; of the kinds
  // here (those a page offers), every kind kept when not given.
  const statusText = (t, review, here = review.kinds) => {
    if (!review.available) return t.reviewOff;
    const due = review.due().filter((kind) => here.includes(kind)).length;
    if (due) return t.reviewDue(due);
    const kept = review.kept().filter((kind) => here.includes(kind));
    if (!kept.length) return t.reviewNone;
    return t.reviewLater(kept.length, new Date(Math.min(...kept.map((k) => review.dueAt(k)))));
  };

  return {day, waits, Store, pageStorage, Review, statusText};
})();
