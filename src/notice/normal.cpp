/*
 * Builds the normal-layout notice in two steps. ComposerNoticeNormale turns one LigneLivre and the
 * notice settings into an ordered list of label/value rows plus the last row to select, without
 * touching any screen. FormaterNoticeNormale feeds it the current document and its other titles,
 * then copies the rows into the NoticeUtilisateur grid. Labels are French or English from the
 * settings, and rows for empty fields are left out; only the title and audience rows are always
 * added.
 */
#include "notice/normal.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTableWidgetSelectionRange>

#include "core/codes.h"
#include "core/documents.h"
#include "core/members.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "notice/isbd.h"
#include "notice/notice.h"
#include "platform/ui/screens.h"

namespace notice {

using core::Trim;

namespace {

// Dewey number for the grid, from the first 9 characters after core::Pad. With modulbib2 "1" they
// are shown as stored. With modulbib3 "1" the last six follow a single point. Otherwise the middle
// and last groups of three follow a point and a blank, each only when not blank. For "641596123"
// these give "641596123", "641.596123" and "641.596 123".
QString deweyGrille(const QString& dewey, const ReglagesNotice& r) {
  const QString d = core::Pad(dewey, 9);
  if (r.modulbib2 == QLatin1String("1")) return d.left(9);
  QString s = d.left(3);
  if (r.modulbib3 == QLatin1String("1")) {
    if (!core::isBlank(d.mid(3, 6))) s += QLatin1Char('.') + d.mid(3, 6);
    return s;
  }
  if (!core::isBlank(d.mid(3, 3))) s += QLatin1Char('.') + d.mid(3, 3);
  if (!core::isBlank(d.mid(6, 3))) s += QLatin1Char(' ') + d.mid(6, 3);
  return s;
}

// Medium label for the first character of `Mention` of a non-book; any code outside '1' to '8'
// gives an empty text.
QString typeSupport(QChar mention, bool fr) {
  switch (mention.unicode()) {
    case u'1': return fr ? QStringLiteral("Disque") : QStringLiteral("Disc");
    case u'2': return fr ? QStringLiteral("Disque Compact") : QStringLiteral("Compact Disc");
    case u'3': return fr ? QStringLiteral("Bande") : QStringLiteral("Tape");
    case u'4': return QStringLiteral("Cassette");
    case u'5': return fr ? QStringLiteral("Cartouche") : QStringLiteral("Cartridge");
    case u'6': return fr ? QStringLiteral("Autre enregistrement sonore") : QStringLiteral("Other sound record");
    case u'7': return fr ? QStringLiteral("Videodisque") : QStringLiteral("Videodisc");
    case u'8': return QStringLiteral("Videocassette");
    default: return {};
  }
}

}  // namespace

NoticeNormale ComposerNoticeNormale(const LigneLivre& l, const ReglagesNotice& r,
                                    const std::function<QVector<AutreTitreNotice>()>& autresTitres) {
  const bool fr = r.francais();
  const auto t = [&l](const char* c) { return l.texte(QString::fromUtf8(c)); };
  const auto L = [fr](const char* f, const char* e) { return QString::fromUtf8(fr ? f : e); };
  NoticeNormale n;
  QVector<LigneGrille>& g = n.lignes;
  const auto ajouter = [&g](const QString& libelle, const QString& valeur) { g.push_back({libelle, valeur}); };

  ajouter(L("Titre", "Title"), t("titre"));
  // The extension is shown only when its first 5 characters are not all blank, the same test
  // FormaterNoticeNormale applies for TitreNotice.
  if (!core::isBlank(t("ExtTitre").left(5))) ajouter({}, t("ExtTitre"));
  if (!BlancApresTrim(t("Ext2_Titre"))) ajouter({}, t("Ext2_Titre"));
  const QString support = t("support");
  if (support == QLatin1String("D")) ajouter({}, L("[enregistrement sonore]", "[sound record]"));
  if (support == QLatin1String("V")) ajouter({}, L("[videogramme]", "[videotype]"));
  if (!BlancApresTrim(t("Stitre1"))) ajouter(L("S/Titre", "SubTitle"), t("Stitre1"));
  if (!BlancApresTrim(t("Stitre2"))) ajouter(L("S/Titre", "SubTitle"), t("Stitre2"));

  // Role labels are read in the notice's edition.
  const QString langue = core::Langue;
  // core::Langue is global, so it is put back once the authors and other titles are labelled; the
  // rest of the program keeps its own language.
  core::Langue = r.langue;
  const auto role = [](const QString& code) { return core::LibelleFonctionAuteur(code.left(1)); };
  // A first author of "A" marks an anonymous work and gets no row. Otherwise its row ends the
  // initial selection, which stays at row 0 when there is no such row.
  if (Trim(t("Auteur1")) != QLatin1String("A")) {
    ajouter(role(t("CodeAuteur1")), Trim(t("Auteur1")));
    n.derniereSelection = int(g.size()) - 1;
  }
  for (int k = 2; k <= 5; ++k) {
    const QString nom = Trim(l.texte(QStringLiteral("Auteur%1").arg(k)));
    if (!nom.isEmpty()) ajouter(role(l.texte(QStringLiteral("CodeAuteur%1").arg(k))), nom);
  }
  // A failed read of the other titles leaves their rows out, silently: the rest of the
  // notice is still shown.
  QVector<AutreTitreNotice> autres;
  try {
    if (autresTitres) autres = autresTitres();
  } catch (const std::exception&) {
    autres.clear();
  }
  // Each other title with text adds two rows: the title, then its author under the label of its
  // role code.
  for (const AutreTitreNotice& a : autres) {
    if (BlancApresTrim(a.titre)) continue;
    ajouter(L("Titre", "Title"), a.titre);
    ajouter(role(a.code), a.auteur);
  }
  core::Langue = langue;

  const bool livre = core::EstLivre(support);
  // Edition statement only for books whose Mention starts with a non-blank; the two parts are
  // joined before trimming.
  if (livre && Car(t("Mention"), 0) != QLatin1Char(' '))
    ajouter(L("Mention d'éd.", "Edition stat."), MentionEdition(Trim(t("Mention") + t("Mention_2")), fr));
  if (Rempli(t("lieu"))) ajouter(L("Lieu d'édition", "Place of public."), t("lieu"));
  if (Rempli(t("editeur"))) ajouter(L("Editeur", "Publisher"), t("editeur"));
  if (Rempli(t("Lieu2"))) ajouter(L("Lieu d'édition 2", "Place of public. 2"), t("Lieu2"));
  if (Rempli(t("Editeur2"))) ajouter(L("Editeur 2", "Publisher 2"), t("Editeur2"));
  if (Rempli(t("année"))) ajouter(L("Année d'éd.", "Date of public."), t("année") + t("Ext_année"));
  if (livre) {
    if (Rempli(t("NBREPAGES"))) ajouter(L("Nbre de pages", "Nbr of pages"), Trim(t("NBREPAGES") + t("Ext_Nbpage")));
    const QChar ill = Car(t("illustrat"), 0);
    if (ill == QLatin1Char('O') || ill == QLatin1Char('Y')) ajouter(QStringLiteral("Illustrations"), QStringLiteral("Oui"));
    if (!core::isBlank(t("frmat").left(2))) ajouter(L("Format", "Dimensions"), t("frmat") + QStringLiteral(" cm"));
  } else {
    // For other media the same columns mean other things: frmat is a count of units, Mention's
    // first character a medium code and NBREPAGES a length in minutes.
    if (!core::isBlank(t("frmat").left(2))) ajouter(L("Nbre d'unités", "Nbr of units"), t("frmat"));
    if (Car(t("Mention"), 0) != QLatin1Char(' ')) ajouter(QStringLiteral("Type"), typeSupport(Car(t("Mention"), 0), fr));
    if (Rempli(t("NBREPAGES"))) ajouter(L("Durée Globale", "Length"), t("NBREPAGES") + QStringLiteral(" min"));
  }
  if (Rempli(t("Collection"))) ajouter(QStringLiteral("Collection"), t("Collection"));
  // A number made of exactly 10 NUL characters is left out, like a blank one.
  if (!BlancApresTrim(t("numcollec")) && t("numcollec") != QString(10, QChar(0)))
    ajouter(L("Numéro", "Number"), t("numcollec"));
  // Notes span two rows: characters 0 to 49, then 50 to 99 when characters 50 to 54 are not all
  // blank; nothing past 100 is shown.
  if (Rempli(t("Notes"))) ajouter(QStringLiteral("Notes"), t("Notes").left(50));
  if (!core::isBlank(t("Notes").mid(50, 5))) ajouter({}, t("Notes").mid(50, 50));
  if (Rempli(t("ISBN"))) {
    // In French only support "L" is labelled ISBN, in English only support "B"; every other
    // support gets the trademark label.
    const QString libelle = fr ? (support == QLatin1String("L") ? QStringLiteral("ISBN") : QStringLiteral("Marque"))
                               : (support == QLatin1String("B") ? QStringLiteral("ISBN") : QStringLiteral("Trademark"));
    ajouter(libelle, t("ISBN"));
  }
  for (const char* col : {"Matière1", "matière2", "Matière3", "Matière4"})
    if (!BlancApresTrim(t(col))) ajouter(L("Vedette matière", "Subject"), Trim(t(col)));

  // The call-number suffix is the first 3 characters of Cote when it starts with a non-blank, else
  // the automatic one. Both the Dewey row and the genre row end with it, and both may appear.
  const QString cote = Car(t("Cote"), 0) != QLatin1Char(' ') ? t("Cote").left(3) : CoteAutomatique(l);
  if (Rempli(t("Dewey"))) ajouter(L("Cote", "Mark"), deweyGrille(t("Dewey"), r) + QLatin1Char(' ') + cote);
  if (Car(t("codegenre"), 0) != QLatin1Char(' ')) ajouter(L("Cote", "Mark"), t("codegenre") + cote);
  if (!BlancApresTrim(t("CoteNo3")) && t("CoteNo3") != QString(10, QChar(0))) ajouter(L("Cote No 3", "3rd mark"), t("CoteNo3"));
  if (!l.estNull(QStringLiteral("Tome")) && !BlancApresTrim(t("Tome"))) ajouter(L("Tome", "Serie"), t("Tome"));

  const QString section = t("Section");
  QString public_;
  if (section == QLatin1String("J")) public_ = QStringLiteral("Jeune");
  else if (section == QLatin1String("C")) public_ = QStringLiteral("Children");
  else if (section == QLatin1String("A")) public_ = L("Adulte", "Adult");
  // Always added; a Section other than J, C or A leaves its value empty.
  ajouter(L("Section", "Audience"), public_);

  if (Rempli(t("Lieustock"))) ajouter(L("Localisation", "Storage place"), t("Lieustock"));
  if (!BlancApresTrim(t("codbarre"))) ajouter(L("Code barre", "Bar code"), t("codbarre"));
  if (!BlancApresTrim(t("Inventaire"))) ajouter(L("No Inventaire", "Nb inventory"), t("Inventaire"));
  if (!l.estNull(QStringLiteral("Don")) && Trim(t("Don")) == QLatin1String("B"))
    ajouter(L("Appartient à", "Owner"), L("Autre : BDP, ...", "Other"));
  return n;
}

void FormaterNoticeNormale() {
  const LigneLivre l = LigneLivre::depuis(core::LivreCourant);
  const NoticeNormale n = ComposerNoticeNormale(l, ReglagesNotice::courants(), [] {
    int count = 0;
    // LireAutresTitres sets `count` and fills core::ListeNomsAutresTitres from index 1. Each entry
    // is a fixed-width record: title in characters 0-199, author in 200-269, role code at 270.
    core::LireAutresTitres(count);
    QVector<AutreTitreNotice> v;
    for (int i = 1; i <= count; ++i) {
      const QString& e = core::ListeNomsAutresTitres[std::size_t(i)];
      v.push_back({e.left(200), e.mid(200, 70), e.mid(270, 1)});
    }
    return v;
  });

  // The window title uses the same title parts and tests as the grid's first rows. It and the
  // barcode are set even when the screen below is not loaded.
  TitreNotice = l.texte(QStringLiteral("titre"));
  if (!core::isBlank(l.texte(QStringLiteral("ExtTitre")).left(5))) TitreNotice += l.texte(QStringLiteral("ExtTitre"));
  if (!BlancApresTrim(l.texte(QStringLiteral("Ext2_Titre")))) TitreNotice += l.texte(QStringLiteral("Ext2_Titre"));
  core::CodeBarreSaisi = Trim(l.texte(QStringLiteral("codbarre")));

  NoticeUtilisateur* ecran = platform::ui::Screens::get<NoticeUtilisateur>();
  if (!ecran) return;
  QTableWidget* grille = ecran->Grille1;
  grille->clearContents();
  grille->setRowCount(int(n.lignes.size()));
  // Widths are in twips, 1440 to the inch. At 96 dpi the label column is 2000 × 96 / 1440 = 133
  // pixels and the value column 8500 × 96 / 1440 = 566 after truncation.
  const double pixelsParTwip = grille->logicalDpiX() / 1440.0;
  grille->setColumnWidth(0, int(kLargeurLibelles * pixelsParTwip));
  grille->setColumnWidth(1, int(kLargeurValeurs * pixelsParTwip));
  for (int i = 0; i < n.lignes.size(); ++i) {
    grille->setItem(i, 0, new QTableWidgetItem(n.lignes[i].libelle));
    grille->setItem(i, 1, new QTableWidgetItem(n.lignes[i].valeur));
  }
  grille->clearSelection();
  // Selects both columns of rows 0 to derniereSelection: the title rows down to the first author,
  // or row 0 alone for an anonymous work.
  grille->setRangeSelected(QTableWidgetSelectionRange(0, 0, n.derniereSelection, 1), true);
}

}  // namespace notice
