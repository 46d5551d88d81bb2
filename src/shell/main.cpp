// Program entry of the real game.
#include "shell/shell.h"

int main() { return GameMain(); }
