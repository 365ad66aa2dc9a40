-- Catalogue and lending desk database.
-- Every text column compares through LEXO (letter case and trailing blanks ignored).
-- Keys come from the settings counters, never from the engine: no INTEGER PRIMARY KEY,
-- no AUTOINCREMENT. Internal numbers and codes are kept unique by their own indexes.

-- 1. Settings: exactly one row.
CREATE TABLE "Paramètres" (
  "live"            INTEGER DEFAULT 0,
  "no_auteur"       INTEGER DEFAULT 0,
  "no_matière"      INTEGER DEFAULT 0,
  "No_editeur"      INTEGER DEFAULT 0,
  "no_collection"   INTEGER DEFAULT 0,
  "Adher"           INTEGER DEFAULT 0,
  "Autre_titre"     INTEGER DEFAULT 0,
  "Dewey"           INTEGER DEFAULT 0,
  "Dewey_d"         INTEGER DEFAULT 0,
  "No_localisation" INTEGER DEFAULT 0,
  "Nbrechcar"       REAL DEFAULT 6,
  "version"         REAL DEFAULT 4,
  "Modulbib1"       TEXT(1) COLLATE LEXO DEFAULT ' ',
  "Modulbib2"       TEXT(1) COLLATE LEXO DEFAULT ' ',
  "Modulbib3"       TEXT(1) COLLATE LEXO DEFAULT ' ',
  "Modulbib4"       TEXT(1) COLLATE LEXO DEFAULT ' ',
  "Modulbib5"       TEXT(1) COLLATE LEXO DEFAULT ' ',
  "Réseau"          TEXT(1) COLLATE LEXO DEFAULT ' ',
  -- The row is created with the edition code in memory, which is "3" at a first start.
  "Logiciel"        TEXT(1) COLLATE LEXO DEFAULT '3',
  "Cote_auto"       TEXT(1) COLLATE LEXO DEFAULT ' ',
  "SuiviAdher"      TEXT(1) COLLATE LEXO DEFAULT ' ',
  "DuréePret1"      TEXT(2) COLLATE LEXO DEFAULT '21',
  "Nbzeraut"        TEXT(2) COLLATE LEXO DEFAULT ' ',
  "Long_feuil"      TEXT COLLATE LEXO DEFAULT ' ',
  "NbEtiq_long"     TEXT COLLATE LEXO DEFAULT ' ',
  "Marge_haut"      TEXT COLLATE LEXO DEFAULT ' ',
  "Marge_bas"       TEXT COLLATE LEXO DEFAULT ' ',
  "TitreMenu"       TEXT COLLATE LEXO DEFAULT ' ',
  "Larg_Feuil"      TEXT COLLATE LEXO DEFAULT ' ',
  "NbEtiq_larg"     TEXT COLLATE LEXO DEFAULT ' ',
  "Marge_gauche"    TEXT COLLATE LEXO DEFAULT ' ',
  "Marge_droite"    TEXT COLLATE LEXO DEFAULT ' ',
  -- Legacy password codes, kept at 0: the password lives in MotPasseHache.
  "mtp1"            REAL DEFAULT 0,
  "mtp2"            REAL DEFAULT 0,
  "mtp3"            REAL DEFAULT 0,
  "mtp4"            REAL DEFAULT 0,
  "mtp5"            REAL DEFAULT 0,
  "mtp6"            REAL DEFAULT 0,
  "mtp7"            REAL DEFAULT 0,
  "mtp8"            REAL DEFAULT 0,
  "mtp9"            REAL DEFAULT 0,
  "mtp10"           REAL DEFAULT 0,
  "mtp11"           REAL DEFAULT 0,
  "mtp12"           REAL DEFAULT 0,
  "mtp13"           REAL DEFAULT 0,
  "mtp14"           REAL DEFAULT 0,
  "Police"          TEXT COLLATE LEXO DEFAULT ' ',
  "Taille"          TEXT COLLATE LEXO DEFAULT ' ',
  "Dir_travail"     TEXT COLLATE LEXO DEFAULT ' ',
  "nb_support"      INTEGER DEFAULT 0,
  "No_codegenre"    INTEGER DEFAULT 0,
  -- Salted one-way hash of the password, Null when none is set.
  "MotPasseHache"   TEXT(128) COLLATE LEXO DEFAULT NULL
);

-- 2. Documents: every heading is held here as text, the link tables are derived from it.
CREATE TABLE "Livre" (
  "No_int_livre"  INTEGER,
  "identif"       TEXT(5) COLLATE LEXO,
  -- Up to 20 characters, looked up padded to 20; a code stored on 13 still matches (the
  -- collation ignores trailing blanks).
  "codbarre"      TEXT(20) COLLATE LEXO,
  "ISBN"          TEXT(13) COLLATE LEXO,
  "titre"         TEXT(60) COLLATE LEXO,
  "ExtTitre"      TEXT(60) COLLATE LEXO,
  "Ext2_Titre"    TEXT(60) COLLATE LEXO,
  "Stitre1"       TEXT(60) COLLATE LEXO,
  "Stitre2"       TEXT(60) COLLATE LEXO,
  "Auteur1"       TEXT(50) COLLATE LEXO,
  "Auteur2"       TEXT(50) COLLATE LEXO,
  "Auteur3"       TEXT(50) COLLATE LEXO,
  "Auteur4"       TEXT(50) COLLATE LEXO,
  "Auteur5"       TEXT(50) COLLATE LEXO,
  "CodeAuteur1"   TEXT(1) COLLATE LEXO,
  "CodeAuteur2"   TEXT(1) COLLATE LEXO,
  "CodeAuteur3"   TEXT(1) COLLATE LEXO,
  "CodeAuteur4"   TEXT(1) COLLATE LEXO,
  "CodeAuteur5"   TEXT(1) COLLATE LEXO,
  "Mention"       TEXT(1) COLLATE LEXO,
  "Mention_2"     TEXT(1) COLLATE LEXO,
  "année"         TEXT(4) COLLATE LEXO,
  "Ext_année"     TEXT(5) COLLATE LEXO,
  "lieu"          TEXT(20) COLLATE LEXO,
  "Lieu2"         TEXT(30) COLLATE LEXO,
  "editeur"       TEXT(40) COLLATE LEXO,
  "Editeur2"      TEXT(40) COLLATE LEXO,
  "Collection"    TEXT(59) COLLATE LEXO,
  "numcollec"     TEXT(10) COLLATE LEXO,
  "Cote"          TEXT(3) COLLATE LEXO,
  "Ext_Cote2"     TEXT(5) COLLATE LEXO,
  "CoteNo3"       TEXT(10) COLLATE LEXO,
  "Dewey"         TEXT(9) COLLATE LEXO,
  "codegenre"     TEXT(3) COLLATE LEXO,
  "illustrat"     TEXT(1) COLLATE LEXO,
  "Matière1"      TEXT(70) COLLATE LEXO,
  "matière2"      TEXT(30) COLLATE LEXO,
  "Matière3"      TEXT(30) COLLATE LEXO,
  "Matière4"      TEXT(30) COLLATE LEXO,
  "Notes"         TEXT(100) COLLATE LEXO,
  "DateAcquis"    DATETEXT,
  "PrixLivre"     TEXT(8) COLLATE LEXO,
  "NBREPAGES"     TEXT(4) COLLATE LEXO,
  "Ext_Nbpage"    TEXT(10) COLLATE LEXO,
  "frmat"         TEXT(2) COLLATE LEXO,
  "Vitesse"       TEXT(12) COLLATE LEXO,
  "Tome"          TEXT(10) COLLATE LEXO,
  "Lieustock"     TEXT(5) COLLATE LEXO,
  "Inventaire"    TEXT(8) COLLATE LEXO,
  "support"       TEXT(1) COLLATE LEXO,
  "Section"       TEXT(1) COLLATE LEXO,
  "Fonds"         TEXT(1) COLLATE LEXO,
  "Don"           TEXT(1) COLLATE LEXO,
  "DuréeMaxPret"  TEXT(2) COLLATE LEXO,
  "Observation"   TEXT(50) COLLATE LEXO,
  -- The picture file: its name under the data directory, or its full path elsewhere.
  "Image1"        TEXT(255) COLLATE LEXO,
  "adrliv2"       TEXT(5) COLLATE LEXO,
  "adrst3"        TEXT(5) COLLATE LEXO,
  "Ext_collec"    TEXT COLLATE LEXO,
  "Ext_matière1"  TEXT COLLATE LEXO,
  "dispo"         TEXT(1) COLLATE LEXO,
  "Emprunteur"    INTEGER,
  "DatePret"      DATETEXT,
  "DuréePret"     INTEGER,
  "DernEmprunt"   INTEGER,
  "DateDernPret"  DATETEXT,
  "TotalPret"     INTEGER,
  "NbreResa"      INTEGER,
  "AdhResa1"      INTEGER,
  "AdhResa2"      INTEGER,
  "AdhResa3"      INTEGER,
  "AdhResa4"      INTEGER,
  "AdhResa5"      INTEGER,
  "DateResa1"     DATETEXT,
  "DateResa2"     DATETEXT,
  "DateResa3"     DATETEXT,
  "DateResa4"     DATETEXT,
  "DateResa5"     DATETEXT
);
CREATE UNIQUE INDEX "ix_Livre_No_int_livre" ON "Livre" ("No_int_livre");
-- Bar-code look-ups, and the bar-code list read in bar-code order.
CREATE INDEX "ix_Livre_codbarre" ON "Livre" ("codbarre");

-- 3. Title index: one row per title, sub-title and other title of every document.
CREATE TABLE "cllti" (
  -- The word index follows title entries by row number: an alias of the row number keeps
  -- it stable through a VACUUM, which may renumber the rows of a table without one.
  "No_cllti"      INTEGER PRIMARY KEY,
  "titre"         TEXT(60) COLLATE LEXO,
  "auteur"        TEXT(20) COLLATE LEXO,
  "codetit"       TEXT(1) COLLATE LEXO,
  "NoStit"        TEXT(1) COLLATE LEXO,
  "Adrliv"        INTEGER,
  "No_aut_titre"  INTEGER
);
-- Title searches by key or key prefix, always read in title order.
CREATE INDEX "ix_cllti_titre" ON "cllti" ("titre");
-- Removing one document's entries.
CREATE INDEX "ix_cllti_Adrliv_codetit_NoStit" ON "cllti" ("Adrliv", "codetit", "NoStit");

-- 4. Author headings (accepted "A" or rejected form "R").
CREATE TABLE "Auteur" (
  "No_int_auteur" INTEGER,
  "auteur"        TEXT(70) COLLATE LEXO,
  "auteurcomp"    TEXT(20) COLLATE LEXO,
  "Codauteur"     TEXT(1) COLLATE LEXO,
  "CodeAR"        TEXT(1) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_Auteur_No_int_auteur" ON "Auteur" ("No_int_auteur");
-- Searches by key (and role), read in key order; filing finds a heading by key, role and text.
CREATE INDEX "ix_Auteur_auteurcomp_Codauteur_auteur" ON "Auteur" ("auteurcomp", "Codauteur", "auteur");

-- 5. Author to document links, read in title order.
CREATE TABLE "cllau" (
  "no_auteur"     INTEGER,
  "no_livre"      INTEGER,
  "titrecomp"     TEXT(30) COLLATE LEXO
);
-- It holds the document number too, so an author's links are read from the index alone.
CREATE INDEX "ix_cllau_no_auteur_titrecomp_no_livre" ON "cllau" ("no_auteur", "titrecomp", "no_livre");
CREATE INDEX "ix_cllau_no_auteur_no_livre" ON "cllau" ("no_auteur", "no_livre");
-- The links of one document, removed with it.
CREATE INDEX "ix_cllau_no_livre" ON "cllau" ("no_livre");

-- 6. Subject headings (accepted "M" or rejected form "R").
CREATE TABLE "Matière" (
  "No_int_mat"    INTEGER,
  "vedette"       TEXT(70) COLLATE LEXO,
  "MATCOMP"       TEXT(20) COLLATE LEXO,
  "CodeMR"        TEXT(1) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_Matiere_No_int_mat" ON "Matière" ("No_int_mat");
-- By key; filing finds a heading by key and text, however many headings share the key.
CREATE INDEX "ix_Matiere_MATCOMP_vedette" ON "Matière" ("MATCOMP", "vedette");

-- 7. Subject to document links, read in author-then-title order.
CREATE TABLE "cllma" (
  "no_mat"        INTEGER,
  "no_livre"      INTEGER,
  "auteurcomp"    TEXT(20) COLLATE LEXO,
  "titre"         TEXT(30) COLLATE LEXO
);
CREATE INDEX "ix_cllma_no_mat_auteurcomp_titre" ON "cllma" ("no_mat", "auteurcomp", "titre");
CREATE INDEX "ix_cllma_no_mat_no_livre" ON "cllma" ("no_mat", "no_livre");
-- The links of one document, removed with it.
CREATE INDEX "ix_cllma_no_livre" ON "cllma" ("no_livre");

-- 8. Series headings.
CREATE TABLE "Collection" (
  "No_int_collec" INTEGER,
  "Collection"    TEXT(70) COLLATE LEXO,
  "collec_comp"   TEXT(20) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_Collection_No_int_collec" ON "Collection" ("No_int_collec");
CREATE INDEX "ix_Collection_collec_comp_Collection" ON "Collection" ("collec_comp", "Collection");

-- 9. Series to document links.
CREATE TABLE "cllco" (
  "No_collec"     INTEGER,
  "no_livre"      INTEGER,
  "Num_collec"    TEXT(10) COLLATE LEXO,
  "auteurcomp"    TEXT(20) COLLATE LEXO,
  "titre"         TEXT(30) COLLATE LEXO
);
CREATE INDEX "ix_cllco_No_collec_auteurcomp_titre" ON "cllco" ("No_collec", "auteurcomp", "titre");
CREATE INDEX "ix_cllco_No_collec_no_livre" ON "cllco" ("No_collec", "no_livre");
-- The links of one document, removed with it.
CREATE INDEX "ix_cllco_no_livre" ON "cllco" ("no_livre");

-- 10. Publisher headings. Headings are filed padded to 70 characters.
CREATE TABLE "Editeur" (
  "No_int_editeur" INTEGER,
  "editeur"        TEXT(70) COLLATE LEXO,
  "editeurcomp"    TEXT(20) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_Editeur_No_int_editeur" ON "Editeur" ("No_int_editeur");
CREATE INDEX "ix_Editeur_editeurcomp_editeur" ON "Editeur" ("editeurcomp", "editeur");

-- 11. Publisher to document links.
CREATE TABLE "clled" (
  "No_editeur"    INTEGER,
  "no_livre"      INTEGER,
  "auteurcomp"    TEXT(20) COLLATE LEXO,
  "titre"         TEXT(30) COLLATE LEXO
);
CREATE INDEX "ix_clled_No_editeur_auteurcomp_titre" ON "clled" ("No_editeur", "auteurcomp", "titre");
CREATE INDEX "ix_clled_No_editeur_no_livre" ON "clled" ("No_editeur", "no_livre");
-- The links of one document, removed with it.
CREATE INDEX "ix_clled_no_livre" ON "clled" ("no_livre");

-- 12. Class codes, keyed by the code.
CREATE TABLE "Genre" (
  "codegenre"     TEXT(3) COLLATE LEXO,
  "Libelle"       TEXT(30) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_Genre_codegenre" ON "Genre" ("codegenre");
-- The class-code pickers list the codes by label.
CREATE INDEX "ix_Genre_Libelle" ON "Genre" ("Libelle");

-- 13. Class code to document links.
CREATE TABLE "cllcg" (
  "codegenre"     TEXT(3) COLLATE LEXO,
  "no_livre"      INTEGER,
  "auteurcomp"    TEXT(20) COLLATE LEXO,
  "titre"         TEXT(30) COLLATE LEXO
);
CREATE INDEX "ix_cllcg_codegenre_auteurcomp_titre" ON "cllcg" ("codegenre", "auteurcomp", "titre");
CREATE INDEX "ix_cllcg_codegenre_no_livre" ON "cllcg" ("codegenre", "no_livre");
-- The links of one document, removed with it.
CREATE INDEX "ix_cllcg_no_livre" ON "cllcg" ("no_livre");

-- 14. Book Dewey table.
CREATE TABLE "classif" (
  "No_int_dewey"  INTEGER,
  "Dewey"         TEXT(9) COLLATE LEXO,
  "Libelle"       TEXT(30) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_classif_No_int_dewey" ON "classif" ("No_int_dewey");
CREATE INDEX "ix_classif_Dewey" ON "classif" ("Dewey");

-- 15. Book Dewey to document links.
CREATE TABLE "cllrf" (
  "No_dewey"      INTEGER,
  "no_livre"      INTEGER,
  "auteurcomp"    TEXT(20) COLLATE LEXO,
  "titre"         TEXT(30) COLLATE LEXO
);
CREATE INDEX "ix_cllrf_No_dewey_auteurcomp_titre" ON "cllrf" ("No_dewey", "auteurcomp", "titre");
CREATE INDEX "ix_cllrf_No_dewey_no_livre" ON "cllrf" ("No_dewey", "no_livre");
-- The links of one document, removed with it.
CREATE INDEX "ix_cllrf_no_livre" ON "cllrf" ("no_livre");

-- 16. Audiovisual Dewey table.
CREATE TABLE "classifd" (
  "No_int_dewey"  INTEGER,
  "Dewey"         TEXT(9) COLLATE LEXO,
  "Libelle"       TEXT(30) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_classifd_No_int_dewey" ON "classifd" ("No_int_dewey");
CREATE INDEX "ix_classifd_Dewey" ON "classifd" ("Dewey");

-- 17. Audiovisual Dewey to document links.
CREATE TABLE "cldrf" (
  "No_dewey"      INTEGER,
  "no_livre"      INTEGER,
  "auteurcomp"    TEXT(20) COLLATE LEXO,
  "titre"         TEXT(30) COLLATE LEXO
);
CREATE INDEX "ix_cldrf_No_dewey_auteurcomp_titre" ON "cldrf" ("No_dewey", "auteurcomp", "titre");
CREATE INDEX "ix_cldrf_No_dewey_no_livre" ON "cldrf" ("No_dewey", "no_livre");
-- The links of one document, removed with it.
CREATE INDEX "ix_cldrf_no_livre" ON "cldrf" ("no_livre");

-- 18. Other titles of a document, each with its own author.
CREATE TABLE "Autre_titre" (
  "No_int_aut_titre" INTEGER,
  "no_livre"         INTEGER,
  "No_seq_titre"     SMALLINT,
  "titre"            TEXT(200) COLLATE LEXO,
  "auteur"           TEXT(70) COLLATE LEXO,
  "CodeAuteur"       TEXT(1) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_Autre_titre_No_int_aut_titre" ON "Autre_titre" ("No_int_aut_titre");
-- A document's other titles, read in sequence order.
CREATE INDEX "ix_Autre_titre_no_livre_No_seq_titre" ON "Autre_titre" ("no_livre", "No_seq_titre");

-- 19. Storage place to document links (read by place, or by place and document).
CREATE TABLE "cllst" (
  "No_lieu"       INTEGER,
  "no_livre"      INTEGER,
  "auteurcomp"    TEXT(20) COLLATE LEXO,
  "titre"         TEXT(30) COLLATE LEXO
);
CREATE INDEX "ix_cllst_No_lieu_no_livre" ON "cllst" ("No_lieu", "no_livre");
-- The links of one document, removed with it.
CREATE INDEX "ix_cllst_no_livre" ON "cllst" ("no_livre");

-- 20. Storage places. Codes are compared on 15 characters.
CREATE TABLE "Localisation" (
  "no_int_lieu"   INTEGER,
  "Lieustock"     TEXT(15) COLLATE LEXO,
  "Libelle"       TEXT(30) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_Localisation_no_int_lieu" ON "Localisation" ("no_int_lieu");
CREATE INDEX "ix_Localisation_Lieustock" ON "Localisation" ("Lieustock");

-- 21. Members.
CREATE TABLE "adher" (
  "no_int_adher"  INTEGER,
  "Typadher"      TEXT(1) COLLATE LEXO,
  "CodeBarre"     TEXT(20) COLLATE LEXO,
  "NomAdher"      TEXT(50) COLLATE LEXO,
  "Prénomadher"   TEXT(30) COLLATE LEXO,
  "NomAdherComp"  TEXT(20) COLLATE LEXO,
  "Prénom_Comp"   TEXT(10) COLLATE LEXO,
  "Adresse1"      TEXT(30) COLLATE LEXO,
  "Adresse2"      TEXT(30) COLLATE LEXO,
  "CodePostal"    TEXT(15) COLLATE LEXO,
  "Ville"         TEXT(30) COLLATE LEXO,
  "Pays"          TEXT(30) COLLATE LEXO,
  "Téléphone"     TEXT(20) COLLATE LEXO,
  "Fax"           TEXT(20) COLLATE LEXO,
  "NomRespon"     TEXT(30) COLLATE LEXO,
  "FonctResp"     TEXT(30) COLLATE LEXO,
  "Ecole_classe"  TEXT(25) COLLATE LEXO,
  "Message"       TEXT(50) COLLATE LEXO,
  "DateNaiss"     DATETEXT,
  "DateCréat"     DATETEXT,
  "ValidCotis"    DATETEXT,
  "NbDocEmprunt"  INTEGER,
  "NbDocReserv"   INTEGER
);
CREATE UNIQUE INDEX "ix_adher_no_int_adher" ON "adher" ("no_int_adher");
CREATE INDEX "ix_adher_CodeBarre" ON "adher" ("CodeBarre");
-- Name searches: by name key (sorted by first-name key), or by both keys (sorted by first name).
CREATE INDEX "ix_adher_NomAdherComp_Prenom_Comp_Prenomadher" ON "adher" ("NomAdherComp", "Prénom_Comp", "Prénomadher");

-- 22. Current loans.
CREATE TABLE "Pret" (
  "no_livre"      INTEGER,
  "No_adher"      INTEGER,
  "date_retour"   DATETEXT
);
-- A member's loans in due-date order.
CREATE INDEX "ix_Pret_No_adher_date_retour" ON "Pret" ("No_adher", "date_retour");
-- One current loan per document: a second loan of a document on loan is refused by the
-- file itself. Also finds the loan removed at the return.
CREATE UNIQUE INDEX "ux_Pret_no_livre" ON "Pret" ("no_livre");

-- 23. Media defined by the user, keyed by the code.
CREATE TABLE "Support" (
  "codesupport"   TEXT(1) COLLATE LEXO,
  "Libelle"       TEXT(30) COLLATE LEXO
);
CREATE UNIQUE INDEX "ix_Support_codesupport" ON "Support" ("codesupport");

-- 24. Never read or written: free texts are files beside the database.
CREATE TABLE "textes" (
  "No_int_texte"  INTEGER
);
CREATE UNIQUE INDEX "ix_textes_No_int_texte" ON "textes" ("No_int_texte");

-- 25. Loan history: one row per loan ever made, never deleted.
CREATE TABLE "AdherDoc" (
  "Adher"         INTEGER,
  "no_livre"      INTEGER,
  "Date_Pret"     DATETEXT
);
-- A member's history of one document (earliest first), a member's history, a document's history.
CREATE INDEX "ix_AdherDoc_Adher_no_livre_Date_Pret" ON "AdherDoc" ("Adher", "no_livre", "Date_Pret");
CREATE INDEX "ix_AdherDoc_Adher_Date_Pret" ON "AdherDoc" ("Adher", "Date_Pret");
CREATE INDEX "ix_AdherDoc_no_livre_Date_Pret" ON "AdherDoc" ("no_livre", "Date_Pret");

-- 26. Reservations, mirroring the queue held on the document.
CREATE TABLE "reservation" (
  "no_livre"      INTEGER,
  "No_adher"      INTEGER,
  "date_demande"  DATETEXT
);
CREATE INDEX "ix_reservation_No_adher_date_demande" ON "reservation" ("No_adher", "date_demande");
CREATE INDEX "ix_reservation_no_livre_No_adher" ON "reservation" ("no_livre", "No_adher");

-- 27. Rejected author form to accepted heading.
CREATE TABLE "cllar" (
  "no_auteur_Renvoi"      INTEGER,
  "no_auteur_destination" INTEGER
);
CREATE INDEX "ix_cllar_no_auteur_Renvoi" ON "cllar" ("no_auteur_Renvoi");
CREATE INDEX "ix_cllar_no_auteur_destination" ON "cllar" ("no_auteur_destination");

-- 28. Rejected subject form to accepted heading.
CREATE TABLE "cllmr" (
  "no_mat_Renvoi" INTEGER,
  "no_mat_dest"   INTEGER
);
CREATE INDEX "ix_cllmr_no_mat_Renvoi" ON "cllmr" ("no_mat_Renvoi");
CREATE INDEX "ix_cllmr_no_mat_dest" ON "cllmr" ("no_mat_dest");

-- 29. Owner to document links (the owner list is read in author-then-title order).
CREATE TABLE "cllor" (
  "origine"       TEXT COLLATE LEXO,
  "no_livre"      INTEGER,
  "auteurcomp"    TEXT(20) COLLATE LEXO,
  "titre"         TEXT(30) COLLATE LEXO
);
-- Owners are taken by range, so a bounded list is sorted after the range look-up.
CREATE INDEX "ix_cllor_origine_no_livre" ON "cllor" ("origine", "no_livre");
CREATE INDEX "ix_cllor_auteurcomp_titre" ON "cllor" ("auteurcomp", "titre");
-- The links of one document, removed with it.
CREATE INDEX "ix_cllor_no_livre" ON "cllor" ("no_livre");

-- 30. Loan counters per month, medium, section and class ("TTT" totals all classes,
-- year "TTTT" month "00" holds the documents currently out).
CREATE TABLE "statistiques" (
  "année"          TEXT(4) COLLATE LEXO,
  "mois"           TEXT(2) COLLATE LEXO,
  "support"        TEXT(1) COLLATE LEXO,
  "Fonds"          TEXT(1) COLLATE LEXO,
  "genre_dewey"    TEXT(3) COLLATE LEXO,
  "Nb_Livre"       INTEGER,
  "Nb_adh_jeune"   INTEGER,
  "Nb_adh_adult"   INTEGER,
  "Nb_adh_collect" INTEGER
);
-- The counter row of one loan or return.
CREATE INDEX "ix_statistiques_annee_mois_support_Fonds_genre_dewey" ON "statistiques" ("année", "mois", "support", "Fonds", "genre_dewey");
-- A month's rows in class order for the monthly table.
CREATE INDEX "ix_statistiques_annee_mois_genre_dewey" ON "statistiques" ("année", "mois", "genre_dewey");

-- 31. Holdings per medium, and the member counts in the row of medium "0".
CREATE TABLE "stat_fonds" (
  "support"         TEXT(1) COLLATE LEXO,
  "nb_livre_jeune"  INTEGER,
  "nb_livre_adulte" INTEGER
);
CREATE INDEX "ix_stat_fonds_support" ON "stat_fonds" ("support");

-- ---- Word-in-title index. A trigram full-text index over the title keys of cllti, kept
-- in step with it by the triggers below, so a search for a word anywhere in a title reads
-- the titles that hold its trigrams instead of every title. It holds no text of its own
-- (the keys stay in cllti, joined by its row number "No_cllti").
CREATE VIRTUAL TABLE "cllti_mots" USING fts5("titre", content='cllti', content_rowid='rowid', tokenize='trigram');
-- Every character that has appeared in a title key. A word of two characters has no
-- trigram of its own: it is found through the trigrams that start or end with it, one per
-- character of this table. Binary collation: a blank is a character here, not padding.
CREATE TABLE "cllti_alphabet" ("c" TEXT COLLATE BINARY PRIMARY KEY) WITHOUT ROWID;
-- Character positions of a title key, for the triggers to walk a key without a loop.
CREATE TABLE "cllti_positions" ("n" INTEGER PRIMARY KEY);
INSERT INTO "cllti_positions" ("n") VALUES (1),(2),(3),(4),(5),(6),(7),(8),(9),(10),(11),(12),(13),(14),(15),
  (16),(17),(18),(19),(20),(21),(22),(23),(24),(25),(26),(27),(28),(29),(30),(31),(32),(33),(34),(35),(36),(37),
  (38),(39),(40),(41),(42),(43),(44),(45),(46),(47),(48),(49),(50),(51),(52),(53),(54),(55),(56),(57),(58),(59),(60);
CREATE TRIGGER "cllti_mots_ajout" AFTER INSERT ON "cllti" BEGIN
  INSERT INTO "cllti_mots"("rowid", "titre") VALUES (new."rowid", new."titre");
  INSERT OR IGNORE INTO "cllti_alphabet"("c")
    SELECT substr(new."titre", "n", 1) FROM "cllti_positions" WHERE "n" <= length(new."titre");
END;
CREATE TRIGGER "cllti_mots_suppression" AFTER DELETE ON "cllti" BEGIN
  INSERT INTO "cllti_mots"("cllti_mots", "rowid", "titre") VALUES ('delete', old."rowid", old."titre");
END;
CREATE TRIGGER "cllti_mots_modification" AFTER UPDATE OF "titre" ON "cllti" BEGIN
  INSERT INTO "cllti_mots"("cllti_mots", "rowid", "titre") VALUES ('delete', old."rowid", old."titre");
  INSERT INTO "cllti_mots"("rowid", "titre") VALUES (new."rowid", new."titre");
  INSERT OR IGNORE INTO "cllti_alphabet"("c")
    SELECT substr(new."titre", "n", 1) FROM "cllti_positions" WHERE "n" <= length(new."titre");
END;

-- The version of the comparison keys stored here (core::kVersionCles): a catalogue with an
-- older one has its keys made again when the program first opens it.
PRAGMA user_version = 4;
