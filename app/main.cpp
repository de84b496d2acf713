// Placeholder entry point until the dialogue exists: says so and ends.
#include <cstdio>

int main() {
  std::fputs("varn: the dialogue is not built yet\n", stderr);
  return 1;
}
