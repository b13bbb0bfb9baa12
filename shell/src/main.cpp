/*
 * Hands the main thread to the shell's start-up, which never returns.
 */
#include "lib.h"

int main() { quillmere::run(); }
