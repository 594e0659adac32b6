// Mailorix, the mail sender: mailorix [number of pictures]

#include <string>
#include <vector>

#include "mailer/mailer_program.h"

int main(int argc, char** argv) {
  RunMailerProgram(std::vector<std::string>(argv + 1, argv + argc));
  return 0;
}
