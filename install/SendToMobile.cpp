#include "SendToMobile.h"

#include "uFileAssociation.h"

void RegisterSendToMobile(const std::string& extension, const std::string& commandLine)
{
    TFileAssociation association;
    association.SetExtension(extension);
    TShellAction* action = association.Actions()->FindOrAdd("SendToMobile");
    action->CreateKey();
    action->SetCaption("&Send To Mobile");
    action->SetCommand(commandLine);
}
