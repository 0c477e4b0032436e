#include "input/generatedsoil.h"

SoilRecord GeneratedSoil;
