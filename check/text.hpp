// Every text tris-check writes, in English and in French. A "{}" in a text
// is filled in by fill(), in order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace check {

struct Text {
  std::string_view pass, fail, skip;
  std::string_view summary;          // cases, passed, failed, skipped
  std::string_view functionSummary;  // function, passed, cases, points, of points
  // Why a function's cases are not run.
  std::string_view notFound, badSignature, notRunAfterTimeOut;
  // How a run ended.
  std::string_view touchedAfter, touchedBefore, touchedCopyAfter, touchedCopyBefore;
  std::string_view usedZero, endlessRecursion, crashed, crashedAbort, timedOut, exited, noReport;
  // What a run did wrong.
  std::string_view wroteOutsideTable, wroteOutsideRange, wroteOutsideCopy;
  std::string_view traceDiffers, traceEnds, traceLonger, traceCut;
  std::string_view valueWrong, copyWrong, leaked, releasedOtherwise, insertionAllocates;
  // Hints.
  std::string_view displayDiffers, displayEnds, displayLonger, displayFormat, splitsOtherwise,
      mergedBeforeSorted, textDiffers, restOfAdLost, restOfAgLost, wrongHead, valuesLost, belowZero,
      fusionFailsToo, sousTriFusionFailsToo, stopsOnSmallRanges, layoutBefore;
  // The order of equal values, and the insertion sort's work.
  std::string_view orderDiffers, equalHeads, notStable, moreComparisons, moreWrites, orderSkipped,
      stoppedBy;
  // The build.
  std::string_view doesNotBuild, moreLines, calledNotDefined, doesNotLink, calledNowhere,
      definedTwice, andLast;
  // Between a function's name, its case and the verdict.
  std::string_view colon;
  // The confinement: the notice of what is missing, the refusal under
  // --confine=require (each filled with the reason).
  std::string_view noSandbox, sandboxRequired;
  // The build stopped: by a limit (who, the limit), a source too large
  // (who, the most).
  std::string_view compilerStopped, sourceTooLarge;
  // The limits, as compilerStopped names them.
  std::string_view wallLimit, cpuLimit, fileLimit, memoryLimit;
  // The command line's faults: an option that needs a value (the option),
  // an argument that is empty (its place), and those said with the word
  // they are about.
  std::string_view needsValue, emptyFileName, noSource, unknownOption, unknownFormat, notPoints,
      unknownVisibility, notSeconds, unknownConfinement;
  // What stops tris-check of its own, each followed by the cause.
  std::string_view onlyHeaders, noTemporaryFolder, cannotWriteTemporary, cannotWriteVerdicts,
      cannotWriteHelp, cannotWriteVersion, memoryExhausted;
  // No compiler (its name), a file of no kind (the file), one that cannot
  // be read (the file, the cause), and the two builds that are not a
  // learner's file, as the messages name them.
  std::string_view noCxxCompiler, noCCompiler, notASource, cannotRead, checkingMain, theLink;
  // The compiler's own faults: it cannot run (it, the cause); it fails on
  // what it should build, or ends by a signal (it, what); it makes no
  // object, or no program (it, what); it fails without a word (it, what,
  // the status); it cannot link the checking main (it, the cause).
  std::string_view cannotRun, compilerFailed, compilerSignalled, noObject, noProgram,
      compilerSilent, cannotLink, signalOrTimeOut;
  // --class: its folder unreadable (it, the cause) or empty (it); a learner
  // checked (how many, of how many, who); a learner's check that wrote no
  // result (who, how it ended), by its status (the status) or by a signal;
  // the class's results that cannot be written; its own program not found.
  std::string_view classUnreadable, classEmpty, learnerChecked, noResult, exitStatus, endedBySignal,
      cannotWriteClass, noOwnProgram;
};

extern const Text kEnglish;
extern const Text kFrench;

// The language of LC_ALL, else LC_MESSAGES, else LANG: French when it
// starts with "fr".
const Text& textOfEnvironment() noexcept;

std::string fill(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace check
