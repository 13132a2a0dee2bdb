#include "WizardResources.h"

#include <QtCore/qglobal.h>

#ifdef TROVIK_HAVE_WIZARD_ART
// Resources of a static library are registered by name from the program that links it.
static void InitWizardQrc()
{
    Q_INIT_RESOURCE(wizard);
}
#endif

void InitWizardResources()
{
#ifdef TROVIK_HAVE_WIZARD_ART
    InitWizardQrc();
#endif
}
