// Every text the pages show, in English and in French: plain strings for
// what never changes, functions for what a step fills in. The code, the
// trace and the values stay as the program writes them, in either language.
// The page loads this file as a script before the replay's; node as a
// module.
'use strict';

const TrisText = (() => {
  const en = {
    lang: 'en',
    // The player's markup.
    lead: 'Each step below is one that the library’s own code took, replayed; the trace is what the sort wrote.',
    playback: 'Playback',
    first: 'First step',
    previous: 'Previous step',
    play: 'Play',
    pause: 'Pause',
    next: 'Next step',
    last: 'Last step',
    step: 'Step',
    speed: 'Speed',
    speed1: '1 step a second',
    speed2: '2 steps a second',
    speed5: '5 steps a second',
    speed20: '20 steps a second',
    stepBy: 'Step by',
    byEvery: 'every step',
    byWritten: 'each element written',
    byTrace: 'each trace line',
    byCall: 'each call',
    byKey: 'each key',
    language: 'Language',
    predict: 'Predict',
    prediction: 'Your prediction',
    leftHead: 'Left head',
    rightHead: 'Right head',
    movesUp: 'Moves up',
    stays: 'Stays',
    table: 'Table',
    tableBox: 'The table and its scratch tables',
    scratchAg: 'Scratch table ag',
    scratchAd: 'Scratch table ad',
    keyRow: 'The key cle',
    legendRange: 'the range at work',
    legendLeft: 'left run, to be copied to ag',
    legendRight: 'right run, to be copied to ad',
    legendHeads: 'heads compared',
    legendCompared: 'compared with cle',
    legendStale: 'left over, to be written over',
    legendWritten: 'just written',
    legendSorted: 'sorted',
    code: 'Code',
    codeBox: 'The sort’s code, the line of the step marked',
    calls: 'Calls',
    now: 'now',
    varsNote: 'The variables and the marks are as they are once the marked line of code has run.',
    counts: 'Counts',
    trace: 'Trace',
    traceBox: 'The trace written so far',

    // The player's script.
    values: (n) => `${n} value${String(n) === '1' ? '' : 's'}`,
    sortTitle: (merge, n) => `${merge ? 'Merge sort' : 'Insertion sort'} of ${en.values(n)}, step by step`,
    position: (k, last) => `${k} of ${last}`,
    positionText: (k, last) => `step ${k} of ${last}`,
    countNames: {
      comparisons: 'Comparisons', writes: 'Writes to A', copies: 'Copies to ag and ad',
      allocations: 'Allocations', moves: 'Moves', traceLines: 'Trace lines',
    },
    codeNote: 'triFusion’s own merge runs from both ends at once, to be faster; the table it leaves and the trace it writes are this code’s.',
    noTrace: 'triInsertion writes no trace.',
    mergeTheory: (n, most, took) => `Theory: a table of ${en.values(n)} takes at most n⌈log₂ n⌉ − 2^⌈log₂ n⌉ + 1 = ${most} comparisons; this one took ${took}.`,
    insertionTheory: (inversions, fewest, most, took) => `Theory: the moves are the inversions of the table given, pairs of values out of order: ${inversions}; the comparisons lie between the moves and the moves + n − 1, ${fewest} to ${most}: here ${took}.`,
    cannotShow: (why) => `These steps cannot be shown: ${why}.`,
    askHeads: (i) => `Which head does fusion write to A[${i}]?`,
    askKey: (j, value, cle) => `cle = ${cle} is compared with A[${j}] = ${value}: does A[${j}] move up, or stay?`,
    predictRight: 'Right.',
    predictWrong: 'Not this time.',
    tookHeads: (left, value) => `The library took the ${left ? 'left' : 'right'} head, ${value}.`,
    tookKey: (moves, j) => `A[${j}] ${moves ? 'moved up' : 'stayed'}.`,
    ruleLeft: 'The left head goes first only when it is less than the right head.',
    ruleRight: 'The right head goes first when it is not greater than the left head: on equal heads the right run goes first.',
    ruleMoves: 'A[j] moves up while cle is less than it.',
    ruleStays: 'A[j] stays as soon as cle is not less than it, so equal values keep their order.',
    score: (right, of) => `${right} right of ${of}`,

    // The replay's sentences and labels.
    startMerge: (n) => (n === 0
      ? 'An empty table: triFusion(A, 0) touches no element, and writes only its two trace lines, “Sous Tri fusion” and “Tri fusion”.'
      : `The table before sorting, ${en.values(n)}. triFusion(A, ${n}) will sort it.`),
    startInsertion: (n) => (n === 0
      ? 'An empty table: triInsertion(A, 0) has no value to insert, so it touches nothing and writes no trace line.'
      : `The table before sorting, ${en.values(n)}. triInsertion(A, ${n}) will insert each value from A[1] on into the sorted part before it.`),
    stability: (merge, stable) => (merge
      ? (stable ? 'Equal values kept their order here (a before b), but the merge sort is not stable in general: on equal heads it writes the right run’s first.'
        : 'Equal values did not keep their order (a, b...): the merge sort is not stable, because on equal heads it writes the right run’s first.')
      : (stable ? 'Equal values kept their order (a before b): the insertion sort is stable, because a key moves up past A[j] only while cle is strictly less than it.'
        : 'Equal values did not keep their order (a, b...).')),
    rangeStarted: (first, size, count, middle) => `sousTriFusion(A, ${first}, ${size}) starts: ` + (middle === null
      ? `[${first}, ${size}) holds ${count === 0 ? 'no value' : 'one value'}, already sorted.`
      : `it sorts [${first}, ${size}), first its left half [${first}, ${middle}), then its right half [${middle}, ${size}).`),
    rangeSorted: (first, size) => `sousTriFusion(A, ${first}, ${size}) is done: [${first}, ${size}) is sorted.`,
    mergeStarted: (first, middle, size) => `fusion(A, ${first}, ${middle}, ${size}) starts: it merges the sorted runs [${first}, ${middle}) and [${middle}, ${size}).`,
    mergedInPlace: (first, middle, size) => `fusion could not have its scratch tables ag and ad from the heap: it merged [${first}, ${middle}) and [${middle}, ${size}) in place, without them.`,
    quote: (text) => `“${text}”`,
    traceInPlace: (shown) => `fusion writes ${shown} all the same: the trace is that of a merge with its scratch tables.`,
    traceMalloc: (shown, left, right) => `fusion takes from the heap ag, room for ${en.values(left)}, and ad, room for ${en.values(right)}, and writes ${shown}.`,
    traceCopy: (shown, first, middle, size) => `copySousTable copies [${first}, ${middle}) to ag and [${middle}, ${size}) to ad; fusion writes ${shown}. Until the merge writes them back, the values left in A[${first}..${size - 1}] are only there to be written over.`,
    traceEnd: (shown, n) => `triFusion(A, ${n}) writes ${shown} last: the table is sorted.`,
    traceRange: (shown, first, size) => `sousTriFusion(A, ${first}, ${size}) writes ${shown}.`,
    traceOther: (shown) => `The sort writes ${shown}.`,
    leftUsedUp: (took) => `${took}: ag is used up, so the right run’s next value goes.`,
    rightUsedUp: (took) => `${took}: ad is used up, so the left run’s next value goes.`,
    leftLess: (took, left, right) => `${took}: the left head ${left} is less than the right head ${right}.`,
    rightNotGreater: (took, left, right) => `${took}: the right head ${right} is not greater than the left head ${left}, so it goes first.`,
    mergeDone: (first, middle, size, freed) => `fusion(A, ${first}, ${middle}, ${size}) is done: [${first}, ${size}) is one sorted run${freed ? ', and ag and ad are freed' : ''}.`,
    keyTaken: (i, cle) => `i = ${i}: cle = A[${i}] = ${cle} is taken, to be inserted into the sorted part A[0..${i - 1}]; A[${i}] is free to be written over.`,
    keyMovesUp: (cle, j, value) => `cle = ${cle} is less than A[${j}] = ${value}, so A[${j}] moves up.`,
    keyStays: (cle, j, value) => `cle = ${cle} is not less than A[${j}] = ${value}: A[${j}] stays, and cle goes just above it.`,
    keyMoved: (j, value) => `A[${j + 1}] = A[${j}] = ${value}: it moves up one place; A[${j}] is free to be written over.`,
    keyWrapped: 'j went below 0 (as an unsigned index it wraps), so the scan stops: ',
    keyStored: (to, cle) => `A[${to}] = cle = ${cle}: the key is stored.`,
    keyInserted: (i, whole) => `Key ${i} is in place: A[0..${i}] is sorted${whole ? ', and so is the whole table' : ''}.`,
    keyFrom: (i) => `from ${i}`,
    keyStaysIn: (to) => `stays in A[${to}]`,
    keyStoredIn: (to) => `stored in A[${to}]`,
    keyAgainst: (j) => `against A[${j}]`,
    keyOver: (j) => `over A[${j}]`,
    keyTakenPointer: 'taken',
    allocated: 'allocated',
    usedUp: (position) => `${position}, used up`,
    wrapped: '−1 (wrapped)',
    badEnds: 'the steps do not start with "start" and end with "end"',
    badEnd: 'the steps do not lead to the sorted table that the library reported',
    unknownEvent: (name) => `unknown event “${name}”`,

    // The web page.
    pageTitle: 'The tris sorts in your browser, step by step',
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
      ? `value ${r.value}: too many values for a page (${r.count}, at most ${r.most})`
      : `value ${r.value}: ${r.refused === 'outOfRange' ? `out of this page's range, ${r.least} to ${r.most}` : 'not an integer'}: ${r.word}`,
    badSort: (name) => `unknown sort “${name}” (merge or insertion)`,
    badExample: (name) => `unknown example “${name}” in the link (random, ascending, descending, few or nearly): a random table is plotted`,
    badSeed: (text) => `seed “${text}” in the link: a whole number from 0 to 4294967295; a new one is drawn`,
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
  };

  // French typography: a no-break space before a colon, a narrow one before
  // a semicolon, and guillemets.
  const fr = {
    lang: 'fr',
    lead: 'Chaque étape ci-dessous est l’une de celles qu’a faites le code même de la bibliothèque, rejouée\u202f; la trace est ce que le tri a écrit.',
    playback: 'Lecture',
    first: 'Première étape',
    previous: 'Étape précédente',
    play: 'Lancer',
    pause: 'Arrêter',
    next: 'Étape suivante',
    last: 'Dernière étape',
    step: 'Étape',
    speed: 'Vitesse',
    speed1: '1 étape par seconde',
    speed2: '2 étapes par seconde',
    speed5: '5 étapes par seconde',
    speed20: '20 étapes par seconde',
    stepBy: 'Avancer par',
    byEvery: 'chaque étape',
    byWritten: 'chaque élément écrit',
    byTrace: 'chaque ligne de trace',
    byCall: 'chaque appel',
    byKey: 'chaque clé',
    language: 'Langue',
    predict: 'Prédire',
    prediction: 'Votre prédiction',
    leftHead: 'Tête gauche',
    rightHead: 'Tête droite',
    movesUp: 'Monte',
    stays: 'Reste',
    table: 'Tableau',
    tableBox: 'Le tableau et ses tableaux de travail',
    scratchAg: 'Tableau de travail ag',
    scratchAd: 'Tableau de travail ad',
    keyRow: 'La clé cle',
    legendRange: 'la plage en cours',
    legendLeft: 'suite de gauche, à copier dans ag',
    legendRight: 'suite de droite, à copier dans ad',
    legendHeads: 'têtes comparées',
    legendCompared: 'comparé à cle',
    legendStale: 'reste, à écraser',
    legendWritten: 'tout juste écrit',
    legendSorted: 'trié',
    code: 'Le code',
    codeBox: 'Le code du tri, la ligne de l’étape marquée',
    calls: 'Appels',
    now: 'en cours',
    varsNote: 'Les variables et les marques sont celles d’après l’exécution de la ligne de code marquée.',
    counts: 'Décomptes',
    trace: 'La trace',
    traceBox: 'La trace écrite jusqu’ici',

    values: (n) => `${n} valeur${Number(n) >= 2 ? 's' : ''}`,
    sortTitle: (merge, n) => `${merge ? 'Tri fusion' : 'Tri par insertion'} de ${fr.values(n)}, pas à pas`,
    position: (k, last) => `${k} sur ${last}`,
    positionText: (k, last) => `étape ${k} sur ${last}`,
    countNames: {
      comparisons: 'Comparaisons', writes: 'Écritures dans A', copies: 'Copies dans ag et ad',
      allocations: 'Allocations sur le tas', moves: 'Déplacements', traceLines: 'Lignes de trace',
    },
    codeNote: 'La fusion de triFusion elle-même part des deux bouts à la fois, pour aller plus vite\u202f; le tableau qu’elle laisse et la trace qu’elle écrit sont ceux de ce code.',
    noTrace: 'triInsertion n’écrit pas de trace.',
    mergeTheory: (n, most, took) => `Théorie\u00a0: un tableau de ${fr.values(n)} demande au plus n⌈log₂ n⌉ − 2^⌈log₂ n⌉ + 1 = ${most} comparaisons\u202f; celui-ci en a demandé ${took}.`,
    insertionTheory: (inversions, fewest, most, took) => `Théorie\u00a0: les déplacements sont les inversions du tableau donné, les paires de valeurs dans le désordre\u00a0: ${inversions}\u202f; les comparaisons vont des déplacements aux déplacements + n − 1, de ${fewest} à ${most}\u00a0: ici ${took}.`,
    cannotShow: (why) => `Ces étapes ne peuvent être montrées\u00a0: ${why}.`,
    askHeads: (i) => `Quelle tête fusion écrit-elle dans A[${i}]\u202f?`,
    askKey: (j, value, cle) => `cle = ${cle} est comparée à A[${j}] = ${value}\u00a0: A[${j}] monte-t-il, ou reste-t-il\u202f?`,
    predictRight: 'Juste.',
    predictWrong: 'Pas cette fois.',
    tookHeads: (left, value) => `La bibliothèque a pris la tête ${left ? 'gauche' : 'droite'}, ${value}.`,
    tookKey: (moves, j) => `A[${j}] ${moves ? 'est monté' : 'est resté'}.`,
    ruleLeft: 'La tête gauche passe en premier seulement si elle est inférieure à la tête droite.',
    ruleRight: 'La tête droite passe en premier si elle n’est pas supérieure à la tête gauche\u00a0: à têtes égales, la suite de droite passe en premier.',
    ruleMoves: 'A[j] monte tant que cle lui est inférieure.',
    ruleStays: 'A[j] reste dès que cle ne lui est pas inférieure, si bien que les valeurs égales gardent leur ordre.',
    score: (right, of) => `${right} juste${right >= 2 ? 's' : ''} sur ${of}`,

    startMerge: (n) => (n === 0
      ? 'Un tableau vide\u00a0: triFusion(A, 0) ne touche à aucun élément et n’écrit que ses deux lignes de trace, «\u00a0Sous Tri fusion\u00a0» et «\u00a0Tri fusion\u00a0».'
      : `Le tableau avant le tri, ${fr.values(n)}. triFusion(A, ${n}) va le trier.`),
    startInsertion: (n) => (n === 0
      ? 'Un tableau vide\u00a0: triInsertion(A, 0) n’a aucune valeur à insérer, donc ne touche à rien et n’écrit aucune ligne de trace.'
      : `Le tableau avant le tri, ${fr.values(n)}. triInsertion(A, ${n}) va insérer chaque valeur, à partir de A[1], dans la partie triée qui la précède.`),
    stability: (merge, stable) => (merge
      ? (stable ? 'Les valeurs égales ont gardé leur ordre ici (a avant b), mais le tri fusion n’est pas stable en général\u00a0: à têtes égales, il écrit d’abord celle de droite.'
        : 'Les valeurs égales n’ont pas gardé leur ordre (a, b…)\u00a0: le tri fusion n’est pas stable, car à têtes égales il écrit d’abord celle de droite.')
      : (stable ? 'Les valeurs égales ont gardé leur ordre (a avant b)\u00a0: le tri par insertion est stable, car une clé ne passe au-dessus de A[j] que tant que cle lui est strictement inférieure.'
        : 'Les valeurs égales n’ont pas gardé leur ordre (a, b…).')),
    rangeStarted: (first, size, count, middle) => `sousTriFusion(A, ${first}, ${size}) commence\u00a0: ` + (middle === null
      ? `[${first}, ${size}) ${count === 0 ? 'ne contient aucune valeur' : 'ne contient qu’une valeur'}, déjà trié.`
      : `elle trie [${first}, ${size}), d’abord sa moitié gauche [${first}, ${middle}), puis sa moitié droite [${middle}, ${size}).`),
    rangeSorted: (first, size) => `sousTriFusion(A, ${first}, ${size}) a fini\u00a0: [${first}, ${size}) est trié.`,
    mergeStarted: (first, middle, size) => `fusion(A, ${first}, ${middle}, ${size}) commence\u00a0: elle fusionne les suites triées [${first}, ${middle}) et [${middle}, ${size}).`,
    mergedInPlace: (first, middle, size) => `fusion n’a pas pu obtenir du tas ses tableaux de travail ag et ad\u00a0: elle a fusionné [${first}, ${middle}) et [${middle}, ${size}) sur place, sans eux.`,
    quote: (text) => `«\u00a0${text}\u00a0»`,
    traceInPlace: (shown) => `fusion écrit tout de même ${shown}\u00a0: la trace est celle d’une fusion avec ses tableaux de travail.`,
    traceMalloc: (shown, left, right) => `fusion prend sur le tas ag, de la place pour ${fr.values(left)}, et ad, de la place pour ${fr.values(right)}, et écrit ${shown}.`,
    traceCopy: (shown, first, middle, size) => `copySousTable copie [${first}, ${middle}) dans ag et [${middle}, ${size}) dans ad\u202f; fusion écrit ${shown}. Jusqu’à ce que la fusion les réécrive, les valeurs restées dans A[${first}..${size - 1}] ne sont là que pour être écrasées.`,
    traceEnd: (shown, n) => `triFusion(A, ${n}) écrit ${shown} en dernier\u00a0: le tableau est trié.`,
    traceRange: (shown, first, size) => `sousTriFusion(A, ${first}, ${size}) écrit ${shown}.`,
    traceOther: (shown) => `Le tri écrit ${shown}.`,
    leftUsedUp: (took) => `${took}\u00a0: ag est épuisé, donc la valeur suivante de la suite de droite passe.`,
    rightUsedUp: (took) => `${took}\u00a0: ad est épuisé, donc la valeur suivante de la suite de gauche passe.`,
    leftLess: (took, left, right) => `${took}\u00a0: la tête gauche ${left} est inférieure à la tête droite ${right}.`,
    rightNotGreater: (took, left, right) => `${took}\u00a0: la tête droite ${right} n’est pas supérieure à la tête gauche ${left}, donc elle passe en premier.`,
    mergeDone: (first, middle, size, freed) => `fusion(A, ${first}, ${middle}, ${size}) a fini\u00a0: [${first}, ${size}) est une seule suite triée${freed ? ', et ag et ad sont libérés' : ''}.`,
    keyTaken: (i, cle) => `i = ${i}\u00a0: cle = A[${i}] = ${cle} est prise, pour être insérée dans la partie triée A[0..${i - 1}]\u202f; A[${i}] peut être écrasé.`,
    keyMovesUp: (cle, j, value) => `cle = ${cle} est inférieure à A[${j}] = ${value}, donc A[${j}] monte.`,
    keyStays: (cle, j, value) => `cle = ${cle} n’est pas inférieure à A[${j}] = ${value}\u00a0: A[${j}] reste, et cle va juste au-dessus.`,
    keyMoved: (j, value) => `A[${j + 1}] = A[${j}] = ${value}\u00a0: la valeur monte d’une place\u202f; A[${j}] peut être écrasé.`,
    keyWrapped: 'j est passé sous 0 (en indice non signé, il fait le tour), donc la recherche s’arrête\u00a0: ',
    keyStored: (to, cle) => `A[${to}] = cle = ${cle}\u00a0: la clé est rangée.`,
    keyInserted: (i, whole) => `La clé ${i} est en place\u00a0: A[0..${i}] est trié${whole ? ', et le tableau entier aussi' : ''}.`,
    keyFrom: (i) => `de ${i}`,
    keyStaysIn: (to) => `reste dans A[${to}]`,
    keyStoredIn: (to) => `rangée dans A[${to}]`,
    keyAgainst: (j) => `contre A[${j}]`,
    keyOver: (j) => `au-dessus de A[${j}]`,
    keyTakenPointer: 'prise',
    allocated: 'alloué',
    usedUp: (position) => `${position}, épuisé`,
    wrapped: '−1 (a fait le tour)',
    badEnds: 'les étapes ne commencent pas par «\u00a0start\u00a0» ou ne finissent pas par «\u00a0end\u00a0»',
    badEnd: 'les étapes ne mènent pas au tableau trié qu’a donné la bibliothèque',
    unknownEvent: (name) => `événement inconnu «\u00a0${name}\u00a0»`,

    pageTitle: 'Les tris de tris dans votre navigateur, pas à pas',
    yourTable: 'Votre tableau',
    valuesLabel: 'Valeurs',
    valuesHelp: (most) => `Des entiers de −2147483648 à 2147483647, séparés par des espaces ou des virgules\u202f; ${most} au plus. En WebAssembly, long fait 32 bits\u00a0: les valeurs de cette page sont donc celles de 32 bits.`,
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
    badHowMany: (text, most) => `Combien\u00a0: un entier de 1 à ${most}, pas «\u00a0${text}\u00a0».`,
    refused: (r) => r.refused === 'tooMany'
      ? `valeur ${r.value}\u00a0: trop de valeurs pour une page (${r.count}, ${r.most} au plus)`
      : `valeur ${r.value}\u00a0: ${r.refused === 'outOfRange' ? `hors des valeurs de cette page, de ${r.least} à ${r.most}` : 'pas un entier'}\u00a0: ${r.word}`,
    badSort: (name) => `tri inconnu «\u00a0${name}\u00a0» (merge ou insertion)`,
    badExample: (name) => `exemple inconnu «\u00a0${name}\u00a0» dans le lien (random, ascending, descending, few ou nearly)\u00a0: la courbe est celle d’un tableau au hasard`,
    badSeed: (text) => `graine «\u00a0${text}\u00a0» dans le lien\u00a0: un entier de 0 à 4294967295\u00a0; une nouvelle est tirée`,
    cannotStart: (why) => `La bibliothèque n’a pas pu démarrer\u00a0: ${why}`,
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
  };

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

  return {texts, preferred, apply};
})();

if (typeof module === 'object' && module.exports) module.exports = TrisText;
