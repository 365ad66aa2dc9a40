#pragma once
// A generated document as an exchange record: what the import benchmark writes and what the
// import tests read back.

#include "exchange/fiche_echange.h"
#include "generator.h"

namespace benchsupport {

// The exchange record of `d`: its title cut in three parts of 60, a book of section "A".
exchange::ChampsEchange FicheEchange(const DocumentSynthetique& d);

}  // namespace benchsupport
