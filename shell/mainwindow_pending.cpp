// Every slot of the import, sampling, clock and saving files has its real body now; this
// file stays empty until the build list drops it.
#include "mainwindow.h"
