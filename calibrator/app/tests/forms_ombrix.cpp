// Rows of the form table (forms_table.h) for the ombrix group.
#include "forms_table.h"
