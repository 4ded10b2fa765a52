// tris-explain: shows how the library's sorts sort a table given by the user,
// as a tree of their steps, as the demonstration's trace, as a picture, as
// JSON Lines or as a step-through page.
#include "cli.hpp"

int main(int argc, char** argv) {
  return explain::run(argc, argv);
}
