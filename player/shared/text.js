// Every text the pages show, in English and in French: plain strings for
// what never changes, functions for what a step fills in. The code, the
// trace and the values stay as the program writes them, in either language.
// Each part's texts are in its folder's text.js, its English and French side
// by side (stepper/, exercises/, class/, lesson/); this file holds those of
// the web page and its link, which both pages read, and puts them all
// together, in one object a language. The page loads the parts' scripts
// before this one, and this one before the replay's; node the same way.
// French typography: a narrow no-break space before a colon, a semicolon,
// a question mark and an exclamation mark, and inside guillemets; a
// no-break space where a line must not break (n°, k − 1).
'use strict';

const TrisText = (() => {
  // The web page's texts and its link's, in English and in French.
  const pageWords = () => ({
    en: {
      // The web page.
      pageTitle: 'The tris sorts in your browser, step by step',
      pageHeading: 'The tris sorts in your browser',
      pageLine: 'Type a table of whole numbers, sort it with the library’s merge sort or insertion sort, compiled to WebAssembly, and step through what its code did.',
      yourTable: 'Your table',
      valuesLabel: 'Values',
      valuesHelp: (most) => `Whole numbers from −2147483648 to 2147483647, separated by spaces or commas; at most ${most}. In WebAssembly long is 32 bits, so this page’s range is that of 32-bit values.`,
      algorithm: 'Algorithm',
      mergeOption: 'merge sort',
      insertionOption: 'insertion sort',
      sort: 'Sort',
      example: 'Example',
      random: 'random',
      ascending: 'ascending',
      descending: 'descending',
      few: 'few distinct',
      nearly: 'nearly sorted',
      howMany: 'How many',
      make: 'Make',
      badHowMany: (text, most) => `How many: a whole number from 1 to ${most}, not “${text}”.`,
      refused: (r) => r.refused === 'tooMany'
        ? `value ${r.value}: too many values for a page (more than ${r.most})`
        : `value ${r.value}: ${r.refused === 'outOfRange' ? `out of this page's range, ${r.least} to ${r.most}` : 'not an integer'}: ${r.word}`,
      badSort: (name) => `unknown sort “${name}” in the link (merge or insertion): the merge sort is shown`,
      badStep: (text, last) => `step “${text}” in the link: a whole number from 0 to ${last}; the first step is shown`,
      stepPast: (text, last) => `step “${text}” in the link: a whole number from 0 to ${last}; the last step is shown`,
      badBy: (text, merge) => `Step by “${text}” in the link: not a choice for the ${merge ? 'merge' : 'insertion'} sort; Step by is set to every step`,
      badExample: (name) => `unknown example “${name}” in the link (random, ascending, descending, few or nearly): a random table is plotted`,
      badSeed: (text, seed) => `seed “${text}” in the link: a whole number from 0 to 4294967295; seed ${seed} is used`,
      badExercise: (text) => `exercise “${text}” in the link: not a kind of exercise this page offers; no set of questions is opened from the link`,
      badMode: (text) => `mode “${text}” in the link: training or test; no set of questions is opened from the link`,
      badSet: (text) => `set “${text}” in the link: a whole number from 0 to 4294967295; no set of questions is opened from the link`,
      badCount: (text, least, most) => `count “${text}” in the link: a whole number of questions from ${least} to ${most}; no set of questions is opened from the link`,
      badSizes: (text, least, most) => `sizes “${text}” in the link: the tables’ sizes from ${least} to ${most} values, as 5-8, or 6 for one size; no set of questions is opened from the link`,
      cannotStart: (why) => `The library could not start: ${why}`,
      bothSorts: 'Both sorts',
      bothNote: 'The work of each sort on the values above, counted from the library’s own steps.',
      count: 'Count',
      mergeSort: 'Merge sort',
      insertionSort: 'Insertion sort',
      plot: 'Work as n grows',
      plotNote: (kind, size) => `Each sort run by the library on the first n values of one table of ${size} values (${kind}), beside what theory says each grows like.`,
      axisWork: 'work',
      mergeComparisons: 'merge sort, comparisons',
      mergeWrites: 'merge sort, writes to A',
      insertionComparisons: 'insertion sort, comparisons',
      insertionWrites: 'insertion sort, writes to A',
      numbers: 'The numbers',
    },
    fr: {
      pageTitle: 'Les tris de tris dans votre navigateur, pas à pas',
      pageHeading: 'Les tris de tris dans votre navigateur',
      pageLine: 'Tapez un tableau de nombres entiers, triez-le avec le tri fusion ou le tri par insertion de la bibliothèque, compilée en WebAssembly, et suivez pas à pas ce qu’a fait son code.',
      yourTable: 'Votre tableau',
      valuesLabel: 'Valeurs',
      valuesHelp: (most) => `Des entiers de −2147483648 à 2147483647, séparés par des espaces ou des virgules\u202f; ${most} au plus. En WebAssembly, long fait 32 bits\u202f: les valeurs de cette page sont donc celles de 32 bits.`,
      algorithm: 'Algorithme',
      mergeOption: 'tri fusion',
      insertionOption: 'tri par insertion',
      sort: 'Trier',
      example: 'Exemple',
      random: 'au hasard',
      ascending: 'croissant',
      descending: 'décroissant',
      few: 'peu de valeurs distinctes',
      nearly: 'presque trié',
      howMany: 'Combien',
      make: 'Créer',
      badHowMany: (text, most) => `Combien\u202f: un entier de 1 à ${most}, pas «\u202f${text}\u202f».`,
      refused: (r) => r.refused === 'tooMany'
        ? `valeur ${r.value}\u202f: trop de valeurs pour une page (plus de ${r.most})`
        : `valeur ${r.value}\u202f: ${r.refused === 'outOfRange' ? `hors des valeurs de cette page, de ${r.least} à ${r.most}` : 'pas un entier'}\u202f: ${r.word}`,
      badSort: (name) => `tri inconnu «\u202f${name}\u202f» dans le lien (merge ou insertion)\u202f: le tri fusion le remplace`,
      badStep: (text, last) => `étape «\u202f${text}\u202f» dans le lien\u202f: un entier de 0 à ${last}\u202f; la première étape est montrée`,
      stepPast: (text, last) => `étape «\u202f${text}\u202f» dans le lien\u202f: un entier de 0 à ${last}\u202f; la dernière étape est montrée`,
      badBy: (text, merge) => `Avancer par «\u202f${text}\u202f» dans le lien\u202f: pas un choix du tri ${merge ? 'fusion' : 'par insertion'}\u202f; on avance par chaque étape`,
      badExample: (name) => `exemple inconnu «\u202f${name}\u202f» dans le lien (random, ascending, descending, few ou nearly)\u202f: la courbe est celle d’un tableau au hasard`,
      badSeed: (text, seed) => `graine «\u202f${text}\u202f» dans le lien\u202f: un entier de 0 à 4294967295\u202f; la graine ${seed} la remplace`,
      badExercise: (text) => `exercice «\u202f${text}\u202f» dans le lien\u202f: pas un type d’exercice de cette page\u202f; aucune série de questions n’est ouverte à partir du lien`,
      badMode: (text) => `mode «\u202f${text}\u202f» dans le lien\u202f: training ou test\u202f; aucune série de questions n’est ouverte à partir du lien`,
      badSet: (text) => `série «\u202f${text}\u202f» dans le lien\u202f: un entier de 0 à 4294967295\u202f; aucune série de questions n’est ouverte à partir du lien`,
      badCount: (text, least, most) => `nombre «\u202f${text}\u202f» dans le lien\u202f: un nombre entier de questions de ${least} à ${most}\u202f; aucune série de questions n’est ouverte à partir du lien`,
      badSizes: (text, least, most) => `tailles «\u202f${text}\u202f» dans le lien\u202f: les tailles des tableaux, de ${least} à ${most} valeurs, comme 5-8, ou 6 pour une seule taille\u202f; aucune série de questions n’est ouverte à partir du lien`,
      cannotStart: (why) => `La bibliothèque n’a pas pu démarrer\u202f: ${why}`,
      bothSorts: 'Les deux tris',
      bothNote: 'Le travail de chaque tri sur les valeurs ci-dessus, compté d’après les étapes mêmes de la bibliothèque.',
      count: 'Décompte',
      mergeSort: 'Tri fusion',
      insertionSort: 'Tri par insertion',
      plot: 'Le travail quand n croît',
      plotNote: (kind, size) => `Chaque tri fait par la bibliothèque sur les n premières valeurs d’un même tableau de ${size} valeurs (${kind}), à côté de ce que la théorie dit de sa croissance.`,
      axisWork: 'travail',
      mergeComparisons: 'tri fusion, comparaisons',
      mergeWrites: 'tri fusion, écritures dans A',
      insertionComparisons: 'tri par insertion, comparaisons',
      insertionWrites: 'tri par insertion, écritures dans A',
      numbers: 'Les nombres',
    },
  });

  // Every part's texts, a text of one part free to use another's through
  // en or fr: each key is one part's.
  const en = {lang: 'en'};
  const fr = {lang: 'fr'};
  for (const words of [TrisStepperText.words, pageWords, TrisExerciseText.words, TrisClassText.words,
    TrisLessonText.words]) {
    const part = words(en, fr);
    Object.assign(en, part.en);
    Object.assign(fr, part.fr);
  }
  const {mistakeWords} = TrisExerciseText;

  const texts = {en, fr};

  // The language of the page for the browser's preferred languages: French
  // when the first starts with "fr", English otherwise.
  const preferred = (languages) => (/^fr/i.test(String(languages && languages[0] || '')) ? 'fr' : 'en');

  // Sets the texts of the elements under root that name a text: data-t for
  // the text itself, data-t-label for the accessible name.
  // Puts the texts of t in the elements that name them; a text that is a
  // function of the most values a page holds is given that number, most.
  const apply = (root, t, most) => {
    for (const e of root.querySelectorAll('[data-t]')) {
      const text = t[e.dataset.t];
      e.textContent = typeof text === 'function' ? text(most) : text;
    }
    for (const e of root.querySelectorAll('[data-t-label]')) e.setAttribute('aria-label', t[e.dataset.tLabel]);
  };

  return {texts, preferred, apply, mistakeWords};
})();
