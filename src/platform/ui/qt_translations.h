#pragma once
// Qt's own texts (the buttons of message boxes, the file chooser, the print dialog) in the
// language of the edition, from the translations installed with Qt.

namespace platform::ui {

// Installs Qt's French catalogue when `francais`, removes it otherwise. Dialogs built from
// then on speak that language. False when French was asked for and no catalogue was found.
bool AppliquerLangueQt(bool francais);

}  // namespace platform::ui
