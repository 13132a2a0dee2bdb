#include "WizardResources.h"

#include <QtCore/qglobal.h>

// Resources of a static library are registered by name from the program that links it.
void InitWizardResources()
{
    Q_INIT_RESOURCE(wizard);
}
