// tris-explain with every scratch table the sort asks for refused, through
// the malloc seam: each merge is done in place, as the steps then say.
#include "alloc_seam.hpp"
#include "cli.hpp"

int main(int argc, char** argv) {
  seam::start(seam::Fail::All);
  return explain::run(argc, argv);
}
