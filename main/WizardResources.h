#pragma once
// Registers the wizard's pictures (step, message and sound pictures) that the program embeds.
void InitWizardResources();
