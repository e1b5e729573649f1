-- The Databook on a PostgreSQL server, for an office that shares one: the
-- same table COMPS as data/newdata.sql, with the same fields in the same
-- order (CENTRALKEY second) and the same sizes. Fferry makes it by itself
-- in an empty database it is pointed at; an administrator may run it
-- instead (psql -d databook -f newdata_postgresql.sql). Keep the two files
-- alike: a test compares the tables they make.
--
-- Keys and text compare without case, as the file's NOCASE columns do, for
-- every letter ("MONTRÉAL" is "Montréal"): the text columns take the
-- collation nocase, ICU's root locale at secondary strength (accents count,
-- case does not), which a server built with ICU (Debian's is) provides
-- whatever the database's own locale. Names are upper case and quoted, as
-- the program spells them. Dates are dates, prices and areas double
-- precision, counts integers; TEXT is a memo.

CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

CREATE TABLE "COMPS" (
  "FRONT" VARCHAR(255) COLLATE nocase,
  "CENTRALKEY" VARCHAR(255) COLLATE nocase,
  "ADDRESS" VARCHAR(255) COLLATE nocase,
  "ADDRESS2" VARCHAR(255) COLLATE nocase,
  "UNITNO" VARCHAR(20) COLLATE nocase,
  "CITY" VARCHAR(50) COLLATE nocase,
  "ST" VARCHAR(2) COLLATE nocase,
  "ZIP" VARCHAR(10) COLLATE nocase,
  "COUNTY" VARCHAR(50) COLLATE nocase,
  "NEIGHBORHD" VARCHAR(255) COLLATE nocase,
  "PROJECTNAME" VARCHAR(100) COLLATE nocase,
  "CENSUSTRCT" VARCHAR(20) COLLATE nocase,
  "TAXMAPNUM" VARCHAR(50) COLLATE nocase,
  "MLSNUMBER" VARCHAR(30) COLLATE nocase,
  "APPRSLTYPE" VARCHAR(1) COLLATE nocase,
  "PROPTYPE" VARCHAR(50) COLLATE nocase,
  "SELLINGPR" DOUBLE PRECISION,
  "PRICEGLA" DOUBLE PRECISION,
  "SALEDATE" DATE,
  "LOADDATE" DATE,
  "CONTRKDATE" DATE,
  "DOM" INTEGER,
  "DATASOURCE" VARCHAR(100) COLLATE nocase,
  "VERIFSOURCE" VARCHAR(100) COLLATE nocase,
  "SALETYPE" VARCHAR(50) COLLATE nocase,
  "FINANCING" VARCHAR(50) COLLATE nocase,
  "CONCESSIONS" VARCHAR(100) COLLATE nocase,
  "LOCATION" VARCHAR(50) COLLATE nocase,
  "LEASEHOLDFEE" VARCHAR(20) COLLATE nocase,
  "SITESIZE" VARCHAR(50) COLLATE nocase,
  "VIEW" VARCHAR(50) COLLATE nocase,
  "DESIGNAPPL" VARCHAR(50) COLLATE nocase,
  "STRCODE" VARCHAR(20) COLLATE nocase,
  "CTSCODE" VARCHAR(20) COLLATE nocase,
  "QUALITY" VARCHAR(50) COLLATE nocase,
  "CONDITION" VARCHAR(50) COLLATE nocase,
  "AGE" INTEGER,
  "YEARBUILT" INTEGER,
  "TOTALROOMS" INTEGER,
  "BEDROOM" INTEGER,
  "BATH" VARCHAR(10) COLLATE nocase,
  "GLA" DOUBLE PRECISION,
  "BASEMENT" VARCHAR(100) COLLATE nocase,
  "BSMTFINISH" VARCHAR(100) COLLATE nocase,
  "FUNCUTIL" VARCHAR(50) COLLATE nocase,
  "HEATING" VARCHAR(50) COLLATE nocase,
  "ENERGYEFF" VARCHAR(100) COLLATE nocase,
  "GARAGE" VARCHAR(50) COLLATE nocase,
  "PORCHPATI2" VARCHAR(100) COLLATE nocase,
  "POOL" VARCHAR(50) COLLATE nocase,
  "FIREPLACES" VARCHAR(50) COLLATE nocase,
  "OTHERAREA1" VARCHAR(100) COLLATE nocase,
  "ERCFINAL" VARCHAR(50) COLLATE nocase,
  "HOAFEE" DOUBLE PRECISION,
  "TAXES" DOUBLE PRECISION,
  "TAXYEAR" INTEGER,
  "ZONING" VARCHAR(50) COLLATE nocase,
  "PHOTOS" VARCHAR(255) COLLATE nocase,
  "NOTES" TEXT COLLATE nocase,
  "ORIGLISTPRICE" DOUBLE PRECISION,
  "ORIGLISTDATE" DATE,
  "LISTINGDOM" VARCHAR(4) COLLATE nocase,
  "SELECTED" VARCHAR(1) COLLATE nocase,
  "LASTLISTPRICE" DOUBLE PRECISION,
  "LASTLISTDATE" DATE,
  "CONTRACTDATE" DATE,
  "LISTCANCELDATE" DATE
);

-- The program finds keys and addresses by their folded text (lower() of
-- both sides), so these indexes are on that text; the search sorts by the
-- sale date.
CREATE INDEX "COMPS_CENTRALKEY" ON "COMPS" (lower("CENTRALKEY"));
-- The collation tells "ß" from "ss" where a file does not, so a key with
-- "ss" in it is found by its fold with every "ß" and "ẞ" written "ss"
-- (Fferry writes this expression itself: keep the two alike). Fferry adds
-- this index to a Databook made before it where its user may act as the
-- table's owner; without it such a key is found through the index above,
-- a little more slowly.
CREATE INDEX "COMPS_CENTRALKEY_SS" ON "COMPS" ((replace(replace(lower("CENTRALKEY") COLLATE "C", 'ẞ', 'ss'), 'ß', 'ss') COLLATE nocase));
CREATE INDEX "COMPS_ADDRESS" ON "COMPS" (lower("ADDRESS"));
CREATE INDEX "COMPS_CITY" ON "COMPS" (lower("CITY"));
CREATE INDEX "COMPS_SALEDATE" ON "COMPS" ("SALEDATE");
CREATE INDEX "COMPS_SELLINGPR" ON "COMPS" ("SELLINGPR");
CREATE INDEX "COMPS_GLA" ON "COMPS" ("GLA");
