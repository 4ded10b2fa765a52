/*
 * Holds the program's messages as two constant tables, one English and one French, and turns a
 * chosen message into finished text. A caller gets a table from the environment's language, picks
 * a message by its field, and passes it with its values to fill(), which puts them into the "{}"
 * holes from left to right. The code that reports thus needs to know neither the language nor the
 * wording. What ties the parts together is order: strings match the fields of Text by position,
 * and holes match values by position, and the compiler checks neither.
 */
#include "text.hpp"

#include "language.hpp"

namespace check {

// The strings go to the fields of Text in the order the struct declares them, so a message added,
// removed or moved here needs the same change in the struct and in kFrench. Adjacent literals with
// no comma between them are one message split over lines. A comma forgotten between two messages
// would therefore join them and shift each later one to the field before its own, and since all
// fields have the same type it would still compile. Fragments such as ", stopped by {}" and " and
// " carry their own spaces and punctuation. The views point at literals, which last as long as the
// program.
const Text kEnglish = {
    "pass",
    "FAIL",
    "skip",
    "{} cases: {} pass, {} fail, {} skipped",
    "{}: {} of {} cases pass, {} of {} points",
    "{} is not in the sources: its cases are skipped",
    "{} is defined as `{}` ({}), which cannot be called as `{}`: its cases are skipped",
    "not run: {} timed out on an earlier case",
    "touched A[{}], past the end of the table of {} values",
    "touched A[{}], before the start of the table",
    "touched underT[{}], past the end of the copy's {} values",
    "touched underT[{}], before the start of the copy",
    "used the table that malloc(0) gave, which holds nothing",
    "endless recursion? the stack overflowed",
    "crashed ({})",
    "crashed (SIGABRT: abort was called, or the C library found its memory damaged: a write "
    "past a table from malloc, or a table freed twice)",
    "did not finish within {} s: an endless loop?",
    "ended the program (exit status {})",
    "ended before the call returned",
    "wrote A[{}] = {}, outside the table of {} values",
    "wrote A[{}] = {}, outside its range [{}, {})",
    "wrote underT[{}] = {}, past the {} values to copy",
    "trace line {}, in {}: the library writes \"{}\", yours \"{}\"",
    "trace line {}, in {}: the library writes \"{}\", yours has ended",
    "trace line {}: the library's trace has ended, yours writes \"{}\"",
    "more than {} bytes written: the rest was dropped",
    "A[{}] is {}, should be {}",
    "underT[{}] is {}, should be {}, from A[{}]",
    "{} of its {} tables from {} never freed",
    "a table from {} released by {}: {} goes with {}",
    "triInsertion takes memory from {}: an insertion sort works in A alone",
    "line {}: the library's display writes \"{}\", yours \"{}\"",
    "line {}: the library's display writes \"{}\", yours has ended",
    "line {}: the library's display has ended, yours writes \"{}\"",
    "each value in signed decimal, then one space and a line feed, nothing else",
    "sousTriFusion splits [{}, {}) at {}; the library at {}, first + (size - first) / 2",
    "a merge comes before its halves are sorted",
    "the words differ from the library's",
    "fusion loses the rest of ad once ag is used up",
    "fusion loses the rest of ag once ad is used up",
    "of the heads ag[{}] = {} and ad[{}] = {}, the merge takes the smaller, and ad's when they "
    "are equal",
    "the values are no longer those given: {} is lost",
    "does an index go below 0? with an unsigned j, j >= 0 always holds",
    "fusion alone fails too: see its cases",
    "sousTriFusion alone fails too: see its cases",
    "does sousTriFusion stop on a range of fewer than two values?",
    " (the table against a guard page before it)",
    "A[{}] holds the {} that was A[{}], the library's the one that was A[{}]: equal values in "
    "another order",
    "on equal heads the library takes ad's first: ag's head goes first only if strictly less",
    "triInsertion is not stable: a key passes over a value equal to it",
    "triInsertion compares {} times, the library {}",
    "triInsertion writes into the table {} times, the library {}: each value moved up once, each "
    "key stored once",
    "not checked: the sources do not build with long standing for a type that tells equal values "
    "apart",
    ", stopped by {}",
    "{}: does not build:",
    "({} more lines)",
    "{} is called but not defined: write `{}`",
    "the sources do not link:",
    "{} is called but defined in none of the sources",
    "{} is defined more than once: {}",
    " and ",
    ": ",
    "warning: {}: the learner's code runs without the sandbox: it can read what its user may "
    "read, write where its user may write and reach the network, and its disk is bounded a file "
    "at a time",
    "cannot confine the learner's code, as --confine=require asks: {}",
    "{}: the compiler was stopped by {}",
    "{}: larger than {}, the most a source may be",
    "the wall-clock limit of {}",
    "the CPU time limit of {}",
    "the file size limit of {}",
    "the memory limit of {}",
    "{} needs a value",
    "argument {} is an empty file name",
    "no source given (tris-check --help tells the usage)",
    "unknown option",
    "unknown format (text, json, prairielearn, vpl or csv)",
    "not a number of points from 1 to 999999",
    "unknown visibility (visible, hidden, after_due_date or after_published)",
    "not a number of seconds from 1 to 60",
    "unknown confinement (try or require)",
    "no source among the files given, only headers",
    "cannot make a temporary folder",
    "cannot write to the temporary folder",
    "cannot write the verdicts",
    "cannot write the help",
    "cannot write the version",
    "memory exhausted",
    "no C++ compiler found: {} is not on PATH (install g++ or clang, or name one in CXX)",
    "no C compiler found: {} is not on PATH (install gcc or clang, or name one in CC)",
    "{}: not a source of C or C++ (a name that ends in .c, .cpp, .cc, .cxx or .C) nor a header "
    "(.h, .hpp, .hh or .hxx)",
    "{}: cannot read it: {}",
    "the checking main",
    "the link",
    "cannot run {}: {}",
    "the compiler {} failed on {}, which it should build:",
    "the compiler {} failed on {}, ended by a signal or a time-out:",
    "the compiler {} made no object of {}, yet said it had",
    "the compiler {} made no program of {}, yet said it had",
    "the compiler {} failed on {} without a word of why (exit status {})",
    "the compiler {} could not link the checking main: {}",
    "ended by a signal or a time-out",
};

// The same positions as kEnglish, and in each message the holes must take the same values in the
// same order, because a caller passes one list whatever the language. Wording bends to that: "{}
// of {} cases pass" becomes "{} cas réussis sur {}", with the passed count still first. Words
// typed on the command line (json, hidden, require) and names from the sources (fusion, underT)
// stay untranslated. Bounds written into the text, such as 1 to 999999 points or 1 to 60 seconds,
// stand in both tables and must change together. Accented letters take several bytes in UTF-8, so
// the size of "ÉCHEC" is not its number of letters.
const Text kFrench = {
    "ok",
    "ÉCHEC",
    "sauté",
    "{} cas : {} réussis, {} en échec, {} sautés",
    "{} : {} cas réussis sur {}, {} points sur {}",
    "{} n'est pas dans les sources : ses cas sont sautés",
    "{} est défini comme `{}` ({}), qui ne s'appelle pas comme `{}` : ses cas sont sautés",
    "pas lancé : {} a dépassé le temps sur un cas précédent",
    "a touché A[{}], après la fin de la table de {} valeurs",
    "a touché A[{}], avant le début de la table",
    "a touché underT[{}], après la fin des {} valeurs de la copie",
    "a touché underT[{}], avant le début de la copie",
    "a utilisé la table donnée par malloc(0), qui ne contient rien",
    "récursion sans fin ? la pile a débordé",
    "a planté ({})",
    "a planté (SIGABRT : abort a été appelé, ou la bibliothèque C a trouvé sa mémoire abîmée : "
    "une écriture après une table de malloc, ou une table libérée deux fois)",
    "n'a pas fini en {} s : une boucle sans fin ?",
    "a terminé le programme (statut {})",
    "s'est arrêté avant le retour de l'appel",
    "a écrit A[{}] = {}, hors de la table de {} valeurs",
    "a écrit A[{}] = {}, hors de sa plage [{}, {})",
    "a écrit underT[{}] = {}, après les {} valeurs à copier",
    "ligne {} de la trace, dans {} : la bibliothèque écrit « {} », la vôtre « {} »",
    "ligne {} de la trace, dans {} : la bibliothèque écrit « {} », la vôtre est finie",
    "ligne {} de la trace : celle de la bibliothèque est finie, la vôtre écrit « {} »",
    "plus de {} octets écrits : la suite a été ignorée",
    "A[{}] vaut {}, devrait valoir {}",
    "underT[{}] vaut {}, devrait valoir {}, de A[{}]",
    "{} de ses {} tables de {} jamais libérées",
    "une table de {} libérée par {} : {} va avec {}",
    "triInsertion prend de la mémoire à {} : un tri par insertion travaille dans A seul",
    "ligne {} : l'affichage de la bibliothèque écrit « {} », le vôtre « {} »",
    "ligne {} : l'affichage de la bibliothèque écrit « {} », le vôtre est fini",
    "ligne {} : l'affichage de la bibliothèque est fini, le vôtre écrit « {} »",
    "chaque valeur en décimal signé, puis une espace et un saut de ligne, rien d'autre",
    "sousTriFusion coupe [{}, {}) en {} ; la bibliothèque en {}, first + (size - first) / 2",
    "une fusion vient avant que ses moitiés soient triées",
    "le texte diffère de celui de la bibliothèque",
    "fusion perd le reste de ad une fois ag épuisé",
    "fusion perd le reste de ag une fois ad épuisé",
    "des têtes ag[{}] = {} et ad[{}] = {}, la fusion prend la plus petite, et celle de ad si "
    "elles sont égales",
    "les valeurs ne sont plus celles données : {} est perdue",
    "un indice passe-t-il sous 0 ? avec un j non signé, j >= 0 est toujours vrai",
    "fusion seule échoue aussi : voir ses cas",
    "sousTriFusion seule échoue aussi : voir ses cas",
    "sousTriFusion s'arrête-t-il sur une plage de moins de deux valeurs ?",
    " (la table contre une page de garde avant elle)",
    "A[{}] contient le {} qui était A[{}], la bibliothèque y met celui qui était A[{}] : des "
    "valeurs égales dans un autre ordre",
    "sur des têtes égales la bibliothèque prend d'abord celle de ad : celle de ag ne passe "
    "d'abord que si elle est strictement plus petite",
    "triInsertion n'est pas stable : une clé passe une valeur qui lui est égale",
    "triInsertion compare {} fois, la bibliothèque {}",
    "triInsertion écrit dans la table {} fois, la bibliothèque {} : chaque valeur montée une "
    "fois, chaque clé rangée une fois",
    "pas vérifié : les sources ne se compilent pas avec long pour un type qui distingue les "
    "valeurs égales",
    ", arrêtées par {}",
    "{} : ne se compile pas :",
    "({} lignes de plus)",
    "{} est appelé mais pas défini : écrivez `{}`",
    "l'édition de liens des sources échoue :",
    "{} est appelé mais aucune des sources ne le définit",
    "{} est défini plus d'une fois : {}",
    " et ",
    " : ",
    "attention : {} : le code de l'élève tourne sans le bac à sable : il peut lire ce que son "
    "utilisateur peut lire, écrire où son utilisateur peut écrire et joindre le réseau, et son "
    "disque n'est borné que fichier par fichier",
    "impossible de confiner le code de l'élève comme --confine=require le demande : {}",
    "{} : le compilateur a été arrêté par {}",
    "{} : plus grand que {}, le plus qu'une source puisse faire",
    "la limite de temps réel de {}",
    "la limite de temps processeur de {}",
    "la limite de taille de fichier de {}",
    "la limite de mémoire de {}",
    "{} attend une valeur",
    "l'argument {} est un nom de fichier vide",
    "aucune source donnée (tris-check --help en dit l'usage)",
    "option inconnue",
    "format inconnu (text, json, prairielearn, vpl ou csv)",
    "pas un nombre de points de 1 à 999999",
    "visibilité inconnue (visible, hidden, after_due_date ou after_published)",
    "pas un nombre de secondes de 1 à 60",
    "confinement inconnu (try ou require)",
    "aucune source parmi les fichiers donnés, seulement des en-têtes",
    "impossible de créer un dossier temporaire",
    "impossible d'écrire dans le dossier temporaire",
    "impossible d'écrire les verdicts",
    "impossible d'écrire l'aide",
    "impossible d'écrire la version",
    "mémoire épuisée",
    "aucun compilateur C++ trouvé : {} n'est pas sur le PATH (installez g++ ou clang, ou "
    "nommez-en un dans CXX)",
    "aucun compilateur C trouvé : {} n'est pas sur le PATH (installez gcc ou clang, ou nommez-en "
    "un dans CC)",
    "{} : ni une source C ou C++ (un nom qui finit par .c, .cpp, .cc, .cxx ou .C) ni un en-tête "
    "(.h, .hpp, .hh ou .hxx)",
    "{} : illisible : {}",
    "le main de vérification",
    "l'édition de liens",
    "impossible de lancer {} : {}",
    "le compilateur {} a échoué sur {}, qu'il devrait compiler :",
    "le compilateur {} a échoué sur {}, arrêté par un signal ou un délai :",
    "le compilateur {} n'a fait aucun objet pour {}, et pourtant a dit l'avoir fait",
    "le compilateur {} n'a fait aucun programme pour {}, et pourtant a dit l'avoir fait",
    "le compilateur {} a échoué sur {} sans un mot (code de sortie {})",
    "le compilateur {} n'a pas pu lier le main de vérification : {}",
    "arrêté par un signal ou un délai",
};

// Gives a reference to one of the two constant tables, so nothing is copied and a caller may keep
// it for the whole run. The language is asked for again at each call.
const Text& textOfEnvironment() noexcept {
  // English is the fallback: whatever language is reported other than French ends up there, so a
  // third language would need a table and a case of its own here.
  return common::languageOfEnvironment() == common::Language::French ? kFrench : kEnglish;
}

// Copies text into a new string, each "{}" replaced by the next value. With "A[{}] is {}, should
// be {}" and the values 3, 7, 5 it gives "A[3] is 7, should be 5". Values are already strings, so
// numbers are formatted by the caller, and one that appears twice in a message must be passed
// twice. The text and the values are only borrowed during the call, while the result owns its
// characters, so temporaries may be passed. There is no escape for a literal "{}", but a lone
// brace passes through unchanged.
std::string fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  // The next value to use. It moves only when a hole is filled, and for an empty list it equals
  // end() from the start, so the text then comes out as it is.
  const auto* next = values.begin();
  // At the top of each pass, everything before at has been dealt with. In the example above at
  // goes 0, 4, 11, 25; 25 is the text's size, so a text that ends with a hole leaves the loop here
  // rather than by the break. An empty text never enters it and gives an empty string.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t hole = text.find("{}", at);
    // Two ways to finish: no hole is left, or no value is. In both, the rest is copied unchanged,
    // so too few values leave the remaining "{}" visible in the message, and values beyond the
    // last hole are dropped without notice. The test on next must come before it is dereferenced
    // below, since end() points at no value.
    if (hole == std::string_view::npos || next == values.end()) {
      out.append(text.substr(at));
      break;
    }
    // The literal part between the previous hole and this one. It is empty when a message opens
    // with its hole, as "{} needs a value" does, and appending nothing is harmless.
    out.append(text.substr(at, hole - at));
    // The value goes to out, while the search continues in text, so a value is never scanned
    // itself: a learner's line that contains "{}" is shown as written and takes no value meant for
    // a later hole.
    out.append(*next++);
    // Steps over the two characters of "{}"; without this the same hole would be found again and
    // take the next value too.
    at = hole + 2;
  }
  return out;
}

}  // namespace check
