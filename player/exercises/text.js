// The exercises' texts, in English and in French side by side: the
// mistakes' words, the exercises, the review and the trace check.
// shared/text.js puts every part's texts together.
'use strict';

const TrisExerciseText = (() => {
  // The mistakes of mistakes/mistakes.txt as a verdict names them, each
  // mistake's English and French side by side: what gives the answer, and
  // what the library's sort does instead. A mistake without words here is
  // named by its name alone.
  const mistakeWords = {
    'stable-merge': {
      en: ['a merge that takes the left head on equal values', 'This one takes the right head first'],
      fr: ['une fusion qui prend la tête gauche à valeurs égales', 'Celle-ci prend d’abord la tête droite'],
    },
    'rest-dropped': {
      en: ['a merge that stops as soon as one run is used up', 'This one copies the rest of the other run back too'],
      fr: ['une fusion qui s’arrête dès qu’une suite est épuisée', 'Celle-ci recopie aussi le reste de l’autre suite'],
    },
    'merged-before-sorted': {
      en: ['a merge sort that merges the two halves before sorting them', 'This one sorts both halves first, then merges them'],
      fr: ['un tri qui fusionne les deux moitiés avant de les trier', 'Celui-ci trie d’abord les deux moitiés, puis les fusionne'],
    },
    concatenated: {
      en: ['a merge that copies the left run, then the right one, without comparing them',
        'This one compares the heads and writes the smaller first'],
      fr: ['une fusion qui recopie la suite de gauche puis celle de droite, sans les comparer',
        'Celle-ci compare les têtes et écrit d’abord la plus petite'],
    },
    'split-one-off': {
      en: ['a split that gives the middle value to the left half',
        'This one splits at first + (size − first) / 2, so the middle value goes right'],
      fr: ['un découpage qui donne la valeur du milieu à la moitié gauche',
        'Celui-ci coupe en first + (size − first) / 2\u202f: la valeur du milieu va à droite'],
    },
    'right-copied-early': {
      en: ['a merge that copies the right run from one place too early', 'This one copies ad from A[middle]'],
      fr: ['une fusion qui copie la suite de droite une place trop tôt', 'Celle-ci copie ad à partir de A[middle]'],
    },
    'swap-down': {
      en: ['an insertion sort that swaps the key down', 'This one keeps the key aside while the larger values move up'],
      fr: ['un tri par insertion qui échange la clé vers le bas',
        'Celui-ci met la clé de côté pendant que les valeurs plus grandes montent'],
    },
    'past-equal-values': {
      en: ['an insertion sort that moves the key past values equal to it', 'This one stops at a value equal to the key'],
      fr: ['un tri par insertion qui fait passer la clé devant les valeurs qui lui sont égales',
        'Celui-ci s’arrête sur une valeur égale à la clé'],
    },
    'last-key-skipped': {
      en: ['an insertion sort that never takes the last value as a key',
        'This one takes every value from A[1] to the last as a key'],
      fr: ['un tri par insertion qui ne prend jamais la dernière valeur comme clé',
        'Celui-ci prend comme clé chaque valeur, de A[1] à la dernière'],
    },
    'compared-with-next': {
      en: ['an insertion sort that compares each value with the one above it, not with the key',
        'This one compares each value with the key, cle'],
      fr: ['un tri par insertion qui compare chaque valeur à celle du dessus, et non à la clé',
        'Celui-ci compare chaque valeur à la clé, cle'],
    },
  };
  // The words of mistake name in language lang, or none.
  const wordsOf = (name, lang) => (Object.hasOwn(mistakeWords, name) ? mistakeWords[name][lang] : []);

  // This part's texts in English and in French: en and fr are the page's
  // whole texts in each language, every part's put together, which a text
  // may use (en.values).
  const words = (en, fr) => ({
    en: {
      // A verdict on an answer that the run of the mistake name gives.
      namedMistake: (name) => {
        const [what, instead] = wordsOf(name, 'en');
        return what ? `That is what ${what} gives. ${instead}.` : `That is what the mistake ${name} gives.`;
      },
      // The mistake name in a few words, as a list of them names it.
      mistakeName: (name) => wordsOf(name, 'en')[0] ?? `the mistake ${name}`,

      // The exercises.
      exercises: 'Exercises',
      exercisesLead: 'Questions on fresh tables, each graded against the library’s own run of the sort. In Training each answer is graded at once; a Test grades ten at the end. The link keeps the kind, the mode and the set of questions.',
      exerciseKind: 'Kind',
      kindMixed: 'every kind, in turn',
      kindAfterMerge: 'the table after a merge',
      kindComparisons: 'how many comparisons',
      kindNextCall: 'the next call',
      kindWhichSort: 'which sort is this',
      kindEqualEnd: 'where equal values end up',
      kindLeastMoves: 'the fewest moves',
      exerciseMode: 'Mode',
      training: 'Training',
      test: 'Test',
      newQuestions: 'New questions',
      exerciseTable: 'Exercise table',
      yourAnswer: 'Your answer',
      check: 'Check',
      nextQuestion: 'Next question',
      showStep: 'Show it in the player',
      questionOf: (k, of) => `Question ${k} of ${of}`,
      questionNumber: (k) => `Question ${k}`,
      askAfterMerge: (k, merges) => `The merge sort sorts this table in ${merges} merges. Type the table A as it is just after merge ${k}.`,
      askComparisons: (merge) => `How many comparisons does the ${merge ? 'merge' : 'insertion'} sort make on this table?`,
      askNextCall: 'The merge sort has made these calls of sousTriFusion, in this order. Which call comes next?',
      askWhichSort: 'The bars replay how one sort changed this table, one write at a time. Which sort is it?',
      askEqualEnd: (merge, value, letters) => `Before the ${merge ? 'merge' : 'insertion'} sort, the copies of ${value} stand in the order ${letters}. In what order do they stand after it, from left to right? Type their letters.`,
      askLeastMoves: 'On which of these four tables does the insertion sort move values the fewest times?',
      callsSoFar: 'The calls so far',
      bars: 'The table, as bars',
      frame: 'Write',
      barsNote: 'The bar just written is in amber.',
      frameOf: (k, of) => `${k} of ${of}`,
      tableChoice: (k, values) => `Table ${k}: ${values}`,
      rightAnswer: (text) => `The right answer: ${text}.`,
      whyAfterMerge: (first, middle, size) => `fusion(A, ${first}, ${middle}, ${size}) merged the sorted runs [${first}, ${middle}) and [${middle}, ${size}) into one; the values outside [${first}, ${size}) are as the merges before it left them.`,
      whyComparisons: (merge, comparisons, moves) => (merge
        ? `fusion compares the two heads once for each value it writes while both runs still have one: ${comparisons} times in all.`
        : `One comparison for each move, ${moves}, and one more for each key that stopped on a value not greater than it, ${comparisons - moves}.`),
      whyNextCallLeft: (call, parent) => `${parent} has two values or more, so it sorts its left half first: ${call}.`,
      whyNextCallRight: (call) => `The last range is sorted, so the call whose left half that finished goes on with its right half: ${call}.`,
      whyWhichSort: (merge) => (merge
        ? 'The merge sort writes whole ranges from ag and ad: short ranges first, then longer ones, the last writes merging the two halves.'
        : 'The insertion sort grows a sorted start of the table: each key goes left past the larger values, which move up one place each.'),
      whyEqualEnd: (merge) => (merge
        ? 'On equal heads this merge sort writes the right run’s first, so it reverses the order of equal values: it is not stable.'
        : 'The insertion sort moves a value up only past a key strictly less than it, so equal values never pass each other: it is stable.'),
      whyLeastMoves: (k, moves) => `The insertion sort moves a value once for each pair out of order, an inversion: table ${k} has the fewest. Moves: ${moves}.`,
      tableMoves: (k, moves) => `table ${k}, ${moves}`,
      answerEmpty: 'Type an answer first.',
      answerNoChoice: 'Choose an answer first.',
      answerNotNumber: (word) => `A whole number, please, not “${word}”.`,
      answerNotInteger: (word) => `“${word}” is not a whole number.`,
      answerCount: (count, wanted) => `Type ${wanted} values, not ${count}.`,
      answerLetters: (letters) => `Type each of the letters ${letters} once.`,
      answerCopyLetter: (word, copies) => `“${word}”: say which copy it is, as the table letters them: ${copies}.`,
      answerNoCopies: (word, value) => `“${word}”: ${value} stands once in the table, so it has no letter.`,
      notCounted: 'This answer is not counted.',
      testOver: (right, of) => `Test over: ${right} right of ${of}.`,
      testShorter: (of) => `This page’s table gives ${of === 1 ? 'only one question' : `only ${of} questions that differ`}, so the Test has ${of === 1 ? 'one' : of}.`,
      review: 'Review',
      reviewGiven: (text) => `Your answer: ${text}.`,
      exerciseNone: 'No exercise can be made on this page’s table.',
      exerciseNotOpened: 'For a set of questions, choose a kind and a mode, or press “New questions”.',

      // The review, kept on the learner's device.
      sheetFrame: (k, values) => (k === 0 ? `Before the sort: ${values}` : `After write ${k}: ${values}`),
      sheetRunOnPage: 'Step through the run on the page, from the set’s link; its code:',
      setHeading: 'A set for a class',
      setLead: 'For teachers: choose the questions of a Test, make its link for the class, and print its question sheet and, apart, its answer key, for a class on paper.',
      setKinds: 'Kinds of question, in turn',
      setCount: 'Number of questions',
      setLeast: 'Fewest values in a table',
      setMost: 'Most values in a table',
      setMake: 'Create the link',
      setOwn: 'Each learner’s own tables, made from their name',
      setOwnPrint: 'Each learner answers tables of their own, so there is no one sheet to print: they answer on the page, and Class results grades their codes.',
      setLink: 'The set’s link',
      setPrintSheet: 'Print the question sheet',
      setPrintKey: 'Print the answer key',
      setNoKind: 'Choose at least one kind of question.',
      setBadCount: 'A set has 5 to 20 questions.',
      setBadSizes: 'The fewest values in a table cannot be more than the most.',
      sheetTitle: (n) => `Test: ${n} questions`,
      keyTitle: (n) => `Answer key: ${n} questions`,
      sheetName: 'Name: ______________________________',
      sheetTable: (values) => `Table: ${values}`,
      sheetAnswer: 'Your answer: ______________________________',
      reviewHeading: 'Asked again later',
      reviewStart: 'Review',
      reviewForget: 'Forget my answers',
      reviewOff: 'Review is off: this browser keeps nothing for this page, so the exercises work as ever but no wrong answer is remembered.',
      reviewNone: 'Nothing to review. The kinds of exercise you get wrong are kept on this device and asked again a day later, then three days later, then a week later.',
      reviewDue: (n) => `Review: ${n} ${n === 1 ? 'kind' : 'kinds'} due.`,
      reviewLater: (n, when) => `Nothing to review yet: ${n} ${n === 1 ? 'kind waits' : 'kinds wait'}; the next is due on ${new Intl.DateTimeFormat('en-GB', {dateStyle: 'long', timeStyle: 'short'}).format(when)}.`,

      // Check your trace.
      checkHeading: 'Check your trace',
      checkLead: (values, merge) => (merge
        ? `Run your own program on ${values} and paste what it printed: its trace, and the tables if it printed them with affichertab, one value a line. Each line is compared with the library’s, in order; spaces and blank lines make no difference.`
        : `triInsertion writes no trace, so what there is to compare is the tables: run your own program on ${values} and paste the tables it printed with affichertab before and after the sort, one value a line. Each line is compared with the library’s, in order; spaces and blank lines make no difference.`),
      checkNoValues: 'an empty table',
      checkPaste: 'Your program’s output',
      checkCompare: 'Compare',
      checkEmpty: 'Paste your program’s output first.',
      checkCut: (most) => `Only the first ${String(most).replace(/\B(?=(\d{3})+$)/g, ',')} characters of the paste were read.`,
      checkAnotherTable: (printed, shown) => `Your output starts with the table ${printed}, not the one shown, ${shown}: run your program on the table shown. It is not compared.`,
      checkAnotherLength: (length, n) => `Your program sorted a table of ${en.values(length)}, and the one shown has ${n}: run it on the table shown. Its output is not compared.`,
      checkTraceForInsertion: (line) => `The table shown is sorted by the insertion sort, and triInsertion writes no trace; your output holds trace lines, from line ${line}: paste only the tables your program printed. It is not compared.`,
      checkSame: (lines) => `Your trace is the library’s, line for line: ${lines} line${lines === 1 ? '' : 's'}.`,
      checkSameTables: (lines) => `Your tables are the library’s, line for line: ${lines} line${lines === 1 ? '' : 's'}.`,
      checkDiffersAt: (line, where) => `Line ${line} of your output is the first that differs from the library’s, ${where}.`,
      checkEndsAt: (line, where) => `Your output ends at line ${line}, where the library’s goes on, ${where}.`,
      checkInCall: (call) => `in ${call}`,
      checkInBefore: 'in the table printed before the sort',
      checkInAfter: 'in the table printed after the sort',
      checkPastEnd: 'past the library’s last line',
      checkLibraryWrote: (text) => `The library wrote: “${text}”.`,
      checkLibraryNothing: 'The library wrote nothing more.',
      checkYoursWrote: (text) => `Your program wrote: “${text}”.`,
      checkYoursNothing: 'Your program wrote nothing more.',
    },
    fr: {
      namedMistake: (name) => {
        const [what, instead] = wordsOf(name, 'fr');
        return what ? `Voilà ce que donne ${what}. ${instead}.` : `Voilà ce que donne l’erreur ${name}.`;
      },
      mistakeName: (name) => wordsOf(name, 'fr')[0] ?? `l’erreur ${name}`,
      exercises: 'Exercices',
      exercisesLead: 'Des questions sur des tableaux neufs, chacune notée d’après le tri même qu’a fait la bibliothèque. À l’Entraînement, chaque réponse est notée aussitôt\u202f; un Contrôle en note dix à la fin. Le lien garde le type d’exercice, le mode et la série de questions.',
      exerciseKind: 'Type d’exercice',
      kindMixed: 'chaque type, tour à tour',
      kindAfterMerge: 'le tableau après une fusion',
      kindComparisons: 'combien de comparaisons',
      kindNextCall: 'l’appel suivant',
      kindWhichSort: 'quel tri est-ce',
      kindEqualEnd: 'où finissent les valeurs égales',
      kindLeastMoves: 'le moins de déplacements',
      exerciseMode: 'Mode d’exercice',
      training: 'Entraînement',
      test: 'Contrôle',
      newQuestions: 'Nouvelles questions',
      exerciseTable: 'Tableau de l’exercice',
      yourAnswer: 'Votre réponse',
      check: 'Vérifier',
      nextQuestion: 'Question suivante',
      showStep: 'Le montrer dans le lecteur',
      questionOf: (k, of) => `Question ${k} sur ${of}`,
      questionNumber: (k) => `Question n°\u00a0${k}`,
      askAfterMerge: (k, merges) => `Le tri fusion trie ce tableau en ${merges} fusions. Tapez le tableau A tel qu’il est juste après la fusion ${k}.`,
      askComparisons: (merge) => `Combien de comparaisons le tri ${merge ? 'fusion' : 'par insertion'} fait-il sur ce tableau\u202f?`,
      askNextCall: 'Le tri fusion a fait ces appels de sousTriFusion, dans cet ordre. Quel appel vient ensuite\u202f?',
      askWhichSort: 'Les barres rejouent la façon dont un tri a changé ce tableau, une écriture à la fois. Quel tri est-ce\u202f?',
      askEqualEnd: (merge, value, letters) => `Avant le tri ${merge ? 'fusion' : 'par insertion'}, les copies de ${value} sont dans l’ordre ${letters}. Dans quel ordre sont-elles après, de gauche à droite\u202f? Tapez leurs lettres.`,
      askLeastMoves: 'Sur lequel de ces quatre tableaux le tri par insertion fait-il le moins de déplacements\u202f?',
      callsSoFar: 'Les appels jusqu’ici',
      bars: 'Le tableau, en barres',
      frame: 'Écriture',
      barsNote: 'La barre tout juste écrite est en ambre.',
      frameOf: (k, of) => `${k} sur ${of}`,
      tableChoice: (k, values) => `Tableau ${k}\u202f: ${values}`,
      rightAnswer: (text) => `La bonne réponse\u202f: ${text}.`,
      whyAfterMerge: (first, middle, size) => `fusion(A, ${first}, ${middle}, ${size}) a fusionné les suites triées [${first}, ${middle}) et [${middle}, ${size}) en une seule\u202f; les valeurs hors de [${first}, ${size}) sont telles que les fusions d’avant les ont laissées.`,
      whyComparisons: (merge, comparisons, moves) => (merge
        ? `fusion compare les deux têtes une fois pour chaque valeur qu’elle écrit tant que les deux suites en ont une\u202f: ${comparisons} fois en tout.`
        : `Une comparaison pour chaque déplacement, ${moves}, et une de plus pour chaque clé arrêtée sur une valeur qui ne lui est pas supérieure, ${comparisons - moves}.`),
      whyNextCallLeft: (call, parent) => `${parent} a deux valeurs ou plus, donc trie d’abord sa moitié gauche\u202f: ${call}.`,
      whyNextCallRight: (call) => `La dernière plage est triée, donc l’appel dont la moitié gauche vient de finir passe à sa moitié droite\u202f: ${call}.`,
      whyWhichSort: (merge) => (merge
        ? 'Le tri fusion écrit des plages entières depuis ag et ad\u202f: les courtes d’abord, puis les plus longues, les dernières écritures fusionnant les deux moitiés.'
        : 'Le tri par insertion fait grandir un début trié du tableau\u202f: chaque clé passe à gauche des valeurs plus grandes, qui montent chacune d’une place.'),
      whyEqualEnd: (merge) => (merge
        ? 'À têtes égales, ce tri fusion écrit d’abord celle de la suite de droite, il inverse donc l’ordre des valeurs égales\u202f: il n’est pas stable.'
        : 'Le tri par insertion ne fait monter une valeur que devant une clé strictement inférieure, si bien que des valeurs égales ne se dépassent jamais\u202f: il est stable.'),
      whyLeastMoves: (k, moves) => `Le tri par insertion déplace une valeur une fois par paire dans le désordre, une inversion\u202f: le tableau ${k} en a le moins. Déplacements\u202f: ${moves}.`,
      tableMoves: (k, moves) => `tableau ${k}, ${moves}`,
      answerEmpty: 'Tapez d’abord une réponse.',
      answerNoChoice: 'Choisissez d’abord une réponse.',
      answerNotNumber: (word) => `Un nombre entier, s’il vous plaît, pas «\u202f${word}\u202f».`,
      answerNotInteger: (word) => `«\u202f${word}\u202f» n’est pas un nombre entier.`,
      answerCount: (count, wanted) => `Tapez ${wanted} valeurs, pas ${count}.`,
      answerLetters: (letters) => `Tapez une fois chacune des lettres ${letters}.`,
      answerCopyLetter: (word, copies) => `«\u202f${word}\u202f»\u202f: dites de quelle copie il s’agit, avec sa lettre comme dans le tableau\u202f: ${copies}.`,
      answerNoCopies: (word, value) => `«\u202f${word}\u202f»\u202f: ${value} n’est qu’une fois dans le tableau, il n’a donc pas de lettre.`,
      notCounted: 'Cette réponse n’est pas comptée.',
      testOver: (right, of) => `Contrôle fini\u202f: ${fr.score(right, of)}.`,
      testShorter: (of) => `Le tableau de cette page ne donne ${of === 1 ? 'qu’une question' : `que ${of} questions différentes`}\u202f: le contrôle en a donc ${of === 1 ? 'une' : of}.`,
      review: 'Correction',
      reviewGiven: (text) => `Votre réponse\u202f: ${text}.`,
      exerciseNone: 'Aucun exercice ne peut être fait sur le tableau de cette page.',
      exerciseNotOpened: 'Pour une série de questions, choisissez un type d’exercice et un mode, ou appuyez sur «\u202fNouvelles questions\u202f».',
      sheetFrame: (k, values) => (k === 0 ? `Avant le tri\u202f: ${values}` : `Après l’écriture ${k}\u202f: ${values}`),
      sheetRunOnPage: 'Parcourez l’exécution sur la page, depuis le lien de la série\u202f; son code\u202f:',
      setHeading: 'Une série pour la classe',
      setLead: 'Pour les enseignants\u202f: choisissez les questions d’un contrôle, créez son lien pour la classe, puis imprimez sa feuille de questions et, à part, son corrigé, pour une classe sur papier.',
      setKinds: 'Types de question, tour à tour',
      setCount: 'Nombre de questions',
      setLeast: 'Nombre minimal de valeurs par tableau',
      setMost: 'Nombre maximal de valeurs par tableau',
      setMake: 'Créer le lien',
      setOwn: 'Pour chaque élève, ses propres tableaux, faits à partir de son nom',
      setOwnPrint: 'Chaque élève répond sur ses propres tableaux\u202f: il n’y a donc pas de feuille commune à imprimer. Les élèves répondent sur la page, et «\u202fRésultats de la classe\u202f» corrige leurs codes.',
      setLink: 'Le lien de la série',
      setPrintSheet: 'Imprimer la feuille de questions',
      setPrintKey: 'Imprimer le corrigé',
      setNoKind: 'Choisissez au moins un type de question.',
      setBadCount: 'Une série compte de 5 à 20 questions.',
      setBadSizes: 'Le nombre minimal de valeurs par tableau ne peut dépasser le nombre maximal.',
      sheetTitle: (n) => `Contrôle\u202f: ${n} questions`,
      keyTitle: (n) => `Corrigé\u202f: ${n} questions`,
      sheetName: 'Nom\u202f: ______________________________',
      sheetTable: (values) => `Tableau\u202f: ${values}`,
      sheetAnswer: 'Votre réponse\u202f: ______________________________',
      reviewHeading: 'À revoir plus tard',
      reviewStart: 'Révision',
      reviewForget: 'Oublier mes réponses',
      reviewOff: 'La révision est désactivée\u202f: ce navigateur ne garde rien pour cette page\u202f; les exercices marchent comme d’habitude, mais aucune erreur n’est retenue.',
      reviewNone: 'Rien à réviser. Les types d’exercice où vous vous trompez sont gardés sur cet appareil et reviennent un jour plus tard, puis trois jours plus tard, puis une semaine plus tard.',
      reviewDue: (n) => `Révision\u202f: ${n} ${n === 1 ? 'type d’exercice' : 'types d’exercice'} à revoir.`,
      reviewLater: (n, when) => `Rien à réviser pour l’instant\u202f: ${n} ${n === 1 ? 'type d’exercice attend' : 'types d’exercice attendent'}\u202f; le prochain revient le ${new Intl.DateTimeFormat('fr-FR', {dateStyle: 'long', timeStyle: 'short'}).format(when)}.`,
      checkHeading: 'Vérifier votre trace',
      checkLead: (values, merge) => (merge
        ? `Lancez votre propre programme sur ${values} et collez ce qu’il a affiché\u202f: sa trace, et les tableaux s’il les a affichés avec affichertab, une valeur par ligne. Chaque ligne est comparée à celle de la bibliothèque, dans l’ordre\u202f; les espaces et les lignes vides ne comptent pas.`
        : `triInsertion n’écrit pas de trace, ce sont donc les tableaux que l’on compare\u202f: lancez votre propre programme sur ${values} et collez les tableaux qu’il a affichés avec affichertab avant et après le tri, une valeur par ligne. Chaque ligne est comparée à celle de la bibliothèque, dans l’ordre\u202f; les espaces et les lignes vides ne comptent pas.`),
      checkNoValues: 'un tableau vide',
      checkPaste: 'La sortie de votre programme',
      checkCompare: 'Comparer',
      checkEmpty: 'Collez d’abord la sortie de votre programme.',
      checkCut: (most) => `Seuls les ${String(most).replace(/\B(?=(\d{3})+$)/g, '\u202f')} premiers caractères collés ont été lus.`,
      checkAnotherTable: (printed, shown) => `Votre sortie commence par le tableau ${printed}, et non par celui qui est affiché, ${shown}\u202f: lancez votre programme sur le tableau affiché. Elle n’est pas comparée.`,
      checkAnotherLength: (length, n) => `Votre programme a trié un tableau de ${fr.values(length)}, et celui qui est affiché en a ${n}\u202f: lancez-le sur le tableau affiché. Sa sortie n’est pas comparée.`,
      checkTraceForInsertion: (line) => `Le tableau affiché est trié par le tri par insertion, et triInsertion n’écrit pas de trace\u202f; votre sortie contient des lignes de trace, dès la ligne ${line}\u202f: ne collez que les tableaux affichés par votre programme. Elle n’est pas comparée.`,
      checkSame: (lines) => `Votre trace est celle de la bibliothèque, ligne pour ligne\u202f: ${lines} ligne${lines >= 2 ? 's' : ''}.`,
      checkSameTables: (lines) => `Vos tableaux sont ceux de la bibliothèque, ligne pour ligne\u202f: ${lines} ligne${lines >= 2 ? 's' : ''}.`,
      checkDiffersAt: (line, where) => `La ligne ${line} de votre sortie est la première qui diffère de celle de la bibliothèque, ${where}.`,
      checkEndsAt: (line, where) => `Votre sortie s’arrête à la ligne ${line}, là où celle de la bibliothèque continue, ${where}.`,
      checkInCall: (call) => `dans ${call}`,
      checkInBefore: 'dans le tableau affiché avant le tri',
      checkInAfter: 'dans le tableau affiché après le tri',
      checkPastEnd: 'après la dernière ligne de la bibliothèque',
      checkLibraryWrote: (text) => `La bibliothèque a écrit\u202f: «\u202f${text}\u202f».`,
      checkLibraryNothing: 'La bibliothèque n’a rien écrit de plus.',
      checkYoursWrote: (text) => `Votre programme a écrit\u202f: «\u202f${text}\u202f».`,
      checkYoursNothing: 'Votre programme n’a rien écrit de plus.',
    },
  });

  return {mistakeWords, words};
})();
