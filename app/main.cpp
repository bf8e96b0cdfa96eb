// The game executable: boots the first scene and runs frames, in a window or headless.
#include "app/App.h"

int main(int argc, char** argv) { return app::Run(argc, argv); }
