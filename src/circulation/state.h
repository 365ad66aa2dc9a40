#pragma once
// State of the lending desk that its routines and the circulation screens share.
//
// The current member core::NoAdherentCourant is changed by every member look-up and display
// (member search, fee, status and reservation screens, a return). The desk therefore keeps
// the member it shows in NoAdherentOuvert: loans go to that member, and a screen that
// acts "for the member open at the desk" reads it. 0 while the desk is idle.

#include <QDateTime>
#include <QString>

#include "cataloguing/state.h"
#include "core/codes.h"
#include "core/members.h"
#include "search/state.h"

namespace circulation {

// The member open at the desk; 0 when the desk is idle (after load or "FIN").
inline long long NoAdherentOuvert = 0;

// Loans of the member open at the desk, per medium, shown on the desk's counts line. The
// desk counts from 0 at each opening of a member; only the desk's own routines (opening,
// loan, "FIN") change them. The member status screen keeps counts of its own.
inline int NbPretsLivres = 0;   // "L" and "B"
inline int NbPretsDisques = 0;  // "D"
inline int NbPretsVideos = 0;   // "V"
inline int NbPretsCdrom = 0;    // "C"

// The name or title typed at the desk, and its comparison key (20, mode 0).
inline QString NomSaisi;
inline QString CleNomSaisi;
// The title key of the desk's document field (uncut); the searches' own variable.
using search::CleTitreRecherche;

// Loan date and due date of the document last computed by the loan or a loan line.
inline QDateTime DatePretCourant;
inline QDateTime DateRetourCourant;

// What the title chooser Lexoj21D does with the chosen document.
inline constexpr int kChoixRetour = 50;
inline constexpr int kChoixPret = 51;
inline constexpr int kChoixEtat = 52;
inline constexpr int kChoixReservation = 54;
using cataloguing::ContexteChoix;

using core::CodeBarreSaisi;
using core::NoAdherentCourant;
using core::NoLivreCourant;

}  // namespace circulation

#include <functional>

namespace circulation {

// The screens the desk's buttons open (member form in creation, member search, document
// status, reservations, fees) belong to other files of this library; each is installed
// with its screen. A button with nothing installed does nothing.
inline std::function<void()> OuvrirFicheAdherent;
inline std::function<void()> OuvrirRechercheAdherent;
inline std::function<void()> OuvrirEtatDocument;
inline std::function<void()> OuvrirReservation;
inline std::function<void()> OuvrirCotisation;

}  // namespace circulation
