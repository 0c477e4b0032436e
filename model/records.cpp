/*
 * Defines the storage that the header's reference names, such as Stages, bind to.
 */
#include "model/records.h"

ProjectState Project;

DerivedSoilState DerivedData;

