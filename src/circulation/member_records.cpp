/*
 * Member rows are created, changed and deleted here, and member-screen dates are read and shown.
 * One table, kColonnes, drives every copy between the form (FicheAdherent), a row and the stored
 * forms that are compared. Creation, modification and deletion each run in one transaction. Each
 * sets core::NoAdherentCourant and reads the row into core::TableAdher, then updates stat_fonds.
 * The "S" count goes out while the row still shows what it held before, and the "C" count comes in
 * once the row shows what it holds after. Before a delete, the check done at the question is run
 * again inside the transaction.
 */
#include "circulation/member_records.h"

#include <QSet>
#include <QStringList>

#include "circulation/reservations.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/members.h"
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/statistics.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"

namespace circulation {

using core::Pad;
using platform::db::Recordset;
using platform::db::Transaction;

namespace {

// Only "J" is youth, so adults ("A") and groups ("C") fall on the same side of the youth line.
bool jeune(const QString& type) { return type == QLatin1String("J"); }

// One column of the form: a text of its width, or a date.
struct Colonne {
  const char* nom;  // UTF-8
  // The stored width that Pad brings a text to. It is 0 for date columns, where it is never read.
  int largeur;
  // Exactly one of texte and date is set per column. Every helper tests texte first, so a column
  // whose texte is null is handled as a date.
  QString FicheAdherent::*texte;
  QDate FicheAdherent::*date;
};

// In the form's order. The school box has no length check of its own: the column takes 25.
const Colonne kColonnes[] = {
    {"Typadher", 1, &FicheAdherent::type, nullptr},
    {"CodeBarre", 20, &FicheAdherent::codeBarre, nullptr},
    {"NomAdher", 50, &FicheAdherent::nom, nullptr},
    {"Prénomadher", 30, &FicheAdherent::prenom, nullptr},
    {"Adresse1", 30, &FicheAdherent::adresse1, nullptr},
    {"Adresse2", 30, &FicheAdherent::adresse2, nullptr},
    {"CodePostal", 15, &FicheAdherent::codePostal, nullptr},
    {"Ville", 30, &FicheAdherent::ville, nullptr},
    {"Pays", 30, &FicheAdherent::pays, nullptr},
    {"Téléphone", 20, &FicheAdherent::telephone, nullptr},
    {"Fax", 20, &FicheAdherent::fax, nullptr},
    {"NomRespon", 30, &FicheAdherent::nomRespon, nullptr},
    {"FonctResp", 30, &FicheAdherent::fonctResp, nullptr},
    {"Message", 50, &FicheAdherent::message, nullptr},
    {"Ecole_classe", 25, &FicheAdherent::ecoleClasse, nullptr},
    {"ValidCotis", 0, nullptr, &FicheAdherent::validCotis},
    {"DateNaiss", 0, nullptr, &FicheAdherent::dateNaiss},
    {"DateCréat", 0, nullptr, &FicheAdherent::dateCreat},
};

// Names are kept as UTF-8 literals because several of them carry accented letters, such as
// "Prénomadher".
QString nomColonne(const Colonne& c) { return QString::fromUtf8(c.nom); }

// Example: nom "Dupont" becomes "Dupont" followed by 44 blanks, filling its width of 50. A blank
// date gives Null, not an empty string.
QVariant valeurStockee(const Colonne& c, const FicheAdherent& f) {
  return c.texte ? QVariant(Pad(f.*c.texte, c.largeur)) : DateStockee(f.*c.date);
}

// These three column names are used outside the table: the name keys follow kNom and kPrenom, and
// kType moves a member in stat_fonds.
const QString kNom = QStringLiteral("NomAdher");
const QString kPrenom = QStringLiteral("Prénomadher");
const QString kType = QStringLiteral("Typadher");

}  // namespace

// A valid day is stored as its ISO text "yyyy-MM-dd". An invalid one gives Null, which every
// writer here takes as "write nothing".
QVariant DateStockee(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

ColonnesAdherent ColonnesFiche(const FicheAdherent& f) {
  ColonnesAdherent colonnes;
  for (const Colonne& c : kColonnes) colonnes.emplace_back(nomColonne(c), valeurStockee(c, f));
  return colonnes;
}

// The values are kept as the row holds them: padded, not trimmed. ChampsModifies later takes from
// this hash the value each field had when the form opened.
QHash<QString, QVariant> LireColonnesAdherent(const Recordset& r) {
  QHash<QString, QVariant> ligne;
  for (const Colonne& c : kColonnes) ligne.insert(nomColonne(c), r.field(nomColonne(c)));
  return ligne;
}

// The form's value is returned unpadded. A column that is not in the table gives an invalid
// QVariant.
QVariant ValeurFiche(const FicheAdherent& f, const QString& colonne) {
  for (const Colonne& c : kColonnes)
    if (nomColonne(c) == colonne) return c.texte ? QVariant(f.*c.texte) : QVariant(f.*c.date);
  return {};
}

// A column name that is not in the table leaves `vers` unchanged.
void CopierChampFiche(const QString& colonne, const FicheAdherent& de, FicheAdherent& vers) {
  for (const Colonne& c : kColonnes) {
    if (nomColonne(c) != colonne) continue;
    if (c.texte) vers.*c.texte = de.*c.texte;
    else vers.*c.date = de.*c.date;
  }
}

// A Null stored value, which only a blank date gives, is skipped, so the new row keeps that
// column's default. The name keys are always written, from the untrimmed form texts.
void EcrireChampsAdherent(Recordset& r, const FicheAdherent& f) {
  for (const auto& [colonne, valeur] : ColonnesFiche(f))
    if (!valeur.isNull()) r.setField(colonne, valeur);
  r.setField(QStringLiteral("NomAdherComp"), core::CalculerComp(f.nom, 20, 0));
  r.setField(QStringLiteral("Prénom_Comp"), core::CalculerComp(f.prenom, 10, 0));
}

// Texts are right-trimmed, so the form does not show the padding. The type is then read again,
// untrimmed.
FicheAdherent LireFicheAdherent(const Recordset& r) {
  FicheAdherent f;
  for (const Colonne& c : kColonnes) {
    if (c.date) f.*c.date = r.date(nomColonne(c));
    else f.*c.texte = core::RTrim(r.str(nomColonne(c)));
  }
  f.type = r.str(kType);
  return f;
}

// The number is taken inside the same transaction as the insert. The row is written, then made
// current and read into TableAdher, and only then counted "C" in stat_fonds.
long long CreerAdherent(const FicheAdherent& fiche) {
  Transaction t(core::db());
  const long long n = core::PrendreNumero(QStringLiteral("Adher"));
  Recordset r = core::OuvrirPourAjout(QStringLiteral("adher"));
  r.addNew();
  EcrireChampsAdherent(r, fiche);
  r.setField(QStringLiteral("NbDocEmprunt"), 0);
  r.setField(QStringLiteral("NbDocReserv"), 0);
  r.setField(QStringLiteral("no_int_adher"), n);
  r.update();
  core::NoAdherentCourant = n;
  // This read fills TableAdher with the new row, which the "C" count that follows relies on.
  core::LireAdherent();
  core::MajStatFondsAdherents(QStringLiteral("C"));
  t.commit();
  return n;
}

// Both sides are compared in their stored form. Example: "Dupont" and "Dupont " both pad to the
// same 50 characters, so a trailing blank typed by the user is no change.
std::vector<platform::db::ChampEdite> ChampsModifies(const FicheAdherent& ouverte, const FicheAdherent& saisie,
                                                     const QHash<QString, QVariant>& ligneOuverte) {
  std::vector<platform::db::ChampEdite> champs;
  for (const Colonne& c : kColonnes) {
    const QVariant avant = valeurStockee(c, ouverte), maintenant = valeurStockee(c, saisie);
    // A date box left blank writes nothing, whatever the row holds.
    if (c.date && maintenant.isNull()) continue;
    // Only a value that differs from the form's opening value counts as a change, whatever the row
    // holds now.
    if (platform::db::MemeValeur(avant, maintenant)) continue;
    // Each changed field carries the row's value at opening as its base, which Fusionner uses to
    // detect changes made at another desk.
    champs.push_back({nomColonne(c), ligneOuverte.value(nomColonne(c)), maintenant});
  }
  return champs;
}

// The row is read again inside the transaction and merged with the user's changes. Only the merged
// columns are written.
ResultatModificationAdherent ModifierAdherent(long long numero, const FicheAdherent& fiche,
                                              const std::vector<platform::db::ChampEdite>& modifies) {
  using Issue = ResultatModificationAdherent::Issue;
  Transaction t(core::db());
  core::NoAdherentCourant = numero;
  // A row that is gone returns Supprime with empty conflicts and row.
  if (core::LireAdherent() == 0) return {Issue::Supprime, {}, {}, {}};
  Recordset& r = core::TableAdher;
  const platform::db::Fusion fusion = platform::db::Fusionner(modifies, r);
  // On a conflict nothing is written. The result carries the row as it is now, so the form can
  // show both versions.
  if (fusion.refuse()) return {Issue::Conflit, fusion.conflits, LireFicheAdherent(r), LireColonnesAdherent(r)};
  // No column is left to write, so the result is a plain Modifie and nothing is written.
  if (fusion.aEcrire.isEmpty()) return {};
  // The members row of stat_fonds counts youth apart from the others: a type written across
  // that line moves the member, else deleting it later would take it from the wrong count.
  const bool deplacer = fusion.aEcrire.contains(kType) && jeune(r.str(kType)) != jeune(fiche.type);
  // The "S" count runs before the edit, while TableAdher still holds the old type.
  if (deplacer) core::MajStatFondsAdherents(QStringLiteral("S"));
  r.edit();
  for (const auto& [colonne, valeur] : ColonnesFiche(fiche))
    if (fusion.aEcrire.contains(colonne)) r.setField(colonne, valeur);
  if (fusion.aEcrire.contains(kNom)) r.setField(QStringLiteral("NomAdherComp"), core::CalculerComp(fiche.nom, 20, 0));
  if (fusion.aEcrire.contains(kPrenom)) r.setField(QStringLiteral("Prénom_Comp"), core::CalculerComp(fiche.prenom, 10, 0));
  r.update();
  // Example: type "A" to "J" crosses the youth line. The row is read again so that "C" counts the
  // member on the youth side. "A" to "C" moves nothing.
  if (deplacer) {
    core::LireAdherent();
    core::MajStatFondsAdherents(QStringLiteral("C"));
  }
  t.commit();
  return {};
}

void SignalerAdherentSupprime() {
  core::SignalerSupprimeAilleurs(QStringLiteral("Cet adhérent"), QStringLiteral("This member"));
}

// The lookup excludes `sauf`, so a member keeps its own card when saved. When several other
// members hold the card, the lowest number is named.
std::optional<QString> AutreDetenteurCarte(const QString& carte, long long sauf) {
  if (core::isBlank(carte)) return std::nullopt;
  // Stored padded to 20: the collation ignores the trailing blanks.
  const QVariant autre = core::db().scalar(
      QStringLiteral("SELECT \"no_int_adher\" FROM \"adher\" WHERE \"CodeBarre\" = ? AND \"no_int_adher\" <> ? "
                     "ORDER BY \"no_int_adher\" LIMIT 1"),
      {Pad(carte, 20), sauf});
  // An invalid value means no row matched. A Null value is refused as well.
  if (!autre.isValid() || autre.isNull()) return std::nullopt;
  return core::NommerAdherent(autre.toLongLong());
}

void SignalerCarteAttribuee(const QString& carte, const QString& detenteur) {
  // The card is shown without its stored padding.
  const QString c = core::RTrim(carte);
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(
      core::FrEn(QStringLiteral("La carte %1 est déjà celle de %2 : rien n'a été enregistré.").arg(c, detenteur),
                 QStringLiteral("Card %1 already belongs to %2: nothing was saved.").arg(c, detenteur)),
      platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
}

RefusSuppressionAdherent VerifierSuppressionAdherent(long long numero) {
  RefusSuppressionAdherent r;
  // No matching row gives a Null scalar, which marks the member as not found.
  r.introuvable =
      core::db().scalar(QStringLiteral("SELECT 1 FROM \"adher\" WHERE \"no_int_adher\" = ?"), {numero}).isNull();
  // Every current-loan row of the member counts. A member with two loans gets enPret 2, which
  // selects the plural message.
  r.enPret = core::db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pret\" WHERE \"No_adher\" = ?"), {numero})
                 .toInt();
  return r;
}

void SignalerRefusSuppressionAdherent(const RefusSuppressionAdherent& refus) {
  // With no refusal, there is neither a beep nor a message.
  if (!refus.refuse()) return;
  QString texte;
  if (refus.introuvable)
    texte = core::FrEn(QStringLiteral("Adhérent introuvable : rien n'est supprimé"),
                       QStringLiteral("Member not found : nothing deleted"));
  else if (refus.enPret == 1)
    texte = core::FrEn(QStringLiteral("L'adhérent a 1 document en prêt : il ne peut pas être supprimé"),
                       QStringLiteral("The member has 1 document on loan : he cannot be deleted"));
  else
    texte = core::FrEn(QStringLiteral("L'adhérent a %1 documents en prêt : il ne peut pas être supprimé"),
                       QStringLiteral("The member has %1 documents on loan : he cannot be deleted"))
                .arg(refus.enPret);
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(texte, platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

// The steps run in this order: check again, read the row, count "S" while the row is still there,
// delete the row, then clear the member's reservations.
RefusSuppressionAdherent SupprimerAdherent(long long numero) {
  Transaction t(core::db());
  // Another desk may have lent to the member, or deleted it, since the question.
  const RefusSuppressionAdherent refus = VerifierSuppressionAdherent(numero);
  if (refus.refuse()) return refus;
  core::NoAdherentCourant = numero;
  // When the row is missing at this point, the refusal is reported as not found, with no loans.
  if (core::LireAdherent() != 1) return {true, 0};
  core::MajStatFondsAdherents(QStringLiteral("S"));
  core::TableAdher.deleteCurrent();

  // The member leaves every queue, the members behind moving up; any row left without its
  // slot goes too. The current document stays the one the screens had.
  const Recordset livreCourant = core::LivreCourant;
  Recordset resa = core::db().select(QStringLiteral("reservation"), QStringLiteral("\"No_adher\" = ?"), {numero}, {},
                                     Recordset::Mode::Snapshot);
  // Document numbers are gathered in a set, so a document with several rows for this member has
  // its queue handled once.
  QSet<long long> livres;
  for (int i = 0; i < resa.count(); ++i) {
    resa.moveTo(i);
    livres.insert(resa.number(QStringLiteral("no_livre")));
  }
  // RetirerReservation is called again for a document until it reports false.
  for (long long no : livres)
    while (RetirerReservation(no, numero)) {
    }
  // Any reservation row of the member still left after the queues moved up is deleted here.
  core::db().exec(QStringLiteral("DELETE FROM \"reservation\" WHERE \"No_adher\" = ?"), {numero});
  core::LivreCourant = livreCourant;
  t.commit();
  return {};
}

QString FormatDateAdherent(bool court) {
  // Example: French, short form gives "dd/MM/yy". English, long form gives "MM/dd/yyyy".
  const QString annee = court ? QStringLiteral("yy") : QStringLiteral("yyyy");
  return core::Francais() ? QStringLiteral("dd/MM/") + annee : QStringLiteral("MM/dd/") + annee;
}

QString AfficherDateAdherent(const QDate& d, bool court) {
  return d.isValid() ? d.toString(FormatDateAdherent(court)) : QString();
}

// A text with no digit, such as "abc" or blanks, reads as empty and valid. Any other text must be
// two digits, two digits and four digits, separated by "/".
DateSaisieAdherent LireDateAdherent(const QString& texte) {
  DateSaisieAdherent r;
  bool chiffre = false;
  for (QChar c : texte)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) chiffre = true;
  if (!chiffre) return r;
  r.vide = false;
  r.valide = false;
  // Each part is read between its separators, in the edition's order; nothing else counts.
  const QStringList p = QString(texte).remove(QLatin1Char(' ')).split(QLatin1Char('/'));
  // Parts of other lengths are refused, such as a one-digit day or a two-digit year.
  if (p.size() != 3 || p[0].size() != 2 || p[1].size() != 2 || p[2].size() != 4) return r;
  for (const QString& s : p)
    for (QChar c : s)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return r;
  const int a = p[0].toInt(), b = p[1].toInt();
  // French reads day then month, English reads month then day. A day 31 with month 02 gives an
  // invalid QDate and is refused.
  const QDate d = core::Francais() ? QDate(p[2].toInt(), b, a) : QDate(p[2].toInt(), a, b);
  if (!d.isValid()) return r;
  r.valide = true;
  r.date = d;
  return r;
}

void SignalerDateInvalide() {
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(
      core::FrEn(QStringLiteral("Date non valide : JJ/MM/AAAA"), QStringLiteral("Invalid date : MM/DD/YYYY")),
      platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
}

}  // namespace circulation
