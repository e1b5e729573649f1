-- Comp2vrn.mdb: the field map. For each report form type, comparable type
-- and page of three comparables it names the report fields that describe
-- a comparable: where the first comparable's field lies (form name, row,
-- cell), how many cells further the next comparable's lies (offset), the
-- label the grids show (Description; "<NO GRID>" marks a field that gets
-- no grid row of its own but is written with the value of the gridded
-- field of the same FIELDNAME) and the Databook field holding the same fact
-- (FIELDNAME). The program only reads it.
--
-- SEED DATA. The rows below are ours, written so the program works end to
-- end before a real map is installed: the form names, rows, cells and
-- offsets are those of the test report peer, not of any real report form.
-- Replace this file's database (Comp2vrn.mdb in the program folder) with
-- the map of your appraisal program's forms.
--
-- Every field holds text, as in the map the appraisal program's maker
-- ships; row and cell numbers are ordered by their value when selected.

CREATE TABLE Comp2vrn (
    FormType    VARCHAR(20)  COLLATE NOCASE,
    COMPTYPE    VARCHAR(10)  COLLATE NOCASE,
    COMP        VARCHAR(4)   COLLATE NOCASE,
    "row"       VARCHAR(10),
    cell        VARCHAR(10),
    Description VARCHAR(100),
    FIELDNAME   VARCHAR(50)  COLLATE NOCASE,
    formname    VARCHAR(30)  COLLATE NOCASE,
    "offset"    VARCHAR(10)
);
CREATE INDEX Comp2vrnSelection ON Comp2vrn (FormType, COMPTYPE, COMP);

-- Read by the prompt definition dialog: the fields of the first sale
-- comparable, by description.
CREATE TABLE Comp2vrn10 (
    FormType    VARCHAR(20)  COLLATE NOCASE,
    CompType    VARCHAR(10)  COLLATE NOCASE,
    Comp        VARCHAR(4)   COLLATE NOCASE,
    Description VARCHAR(100) COLLATE NOCASE,
    "row"       VARCHAR(10),
    cell        VARCHAR(10),
    fieldname   VARCHAR(50)  COLLATE NOCASE,
    HOffset     VARCHAR(10)
);
CREATE INDEX Comp2vrn10Selection ON Comp2vrn10 (FormType, CompType, Comp);

-- The seed is written from three small lists: the form types, the pages
-- of each comparable type (with the suffix of the page's form name), and
-- the fields of each kind of comparable.
CREATE TEMP TABLE SeedForms (FormType TEXT);
INSERT INTO SeedForms VALUES
    ('DT3'), ('ERS'), ('ER4'), ('ER5'), ('LAR'), ('FR4'), ('2065'),
    ('MUL'), ('71A'), ('71B'), ('SRI'), ('BMA');

-- COMPTYPE: the report's own code of the comparable type, as field maps
-- store it: SALE sales, RENT rentals, LIST listings, ALT alternates, REO
-- REO listings, REO2 REO 2008 listings, SPEC specific listings; kind: S
-- sale fields, R rental fields, L listing fields.
CREATE TEMP TABLE SeedPages (COMPTYPE TEXT, kind TEXT, COMP TEXT, suffix TEXT);
INSERT INTO SeedPages VALUES
    ('SALE', 'S', '1', ''), ('SALE', 'S', '4', 'CMP46'), ('SALE', 'S', '7', 'CMP79'),
    ('RENT', 'R', '1', 'RNT13'), ('RENT', 'R', '4', 'RNT46'), ('RENT', 'R', '7', 'RNT79'),
    ('LIST', 'L', '1', 'LST13'), ('LIST', 'L', '4', 'LST46'), ('LIST', 'L', '7', 'LST79'),
    ('ALT', 'S', '1', 'ALT13'), ('ALT', 'S', '4', 'ALT46'), ('ALT', 'S', '7', 'ALT79'),
    ('REO', 'L', '1', 'REO13'), ('REO', 'L', '4', 'REO46'), ('REO', 'L', '7', 'REO79'),
    ('REO2', 'L', '1', 'RE213'), ('REO2', 'L', '4', 'RE246'), ('REO2', 'L', '7', 'RE279'),
    ('SPEC', 'L', '1', 'SPC13'), ('SPEC', 'L', '4', 'SPC46'), ('SPEC', 'L', '7', 'SPC79');

-- The first comparable of a page lies in cell 2, the next two in cells 3
-- and 4 (offset 1); a few fields take two cells per comparable (offset 2).
-- Rows past 99 are the photo page's copies of a field (not gridded).
CREATE TEMP TABLE SeedFields (kind TEXT, r TEXT, c TEXT, o TEXT, Description TEXT, FIELDNAME TEXT);
INSERT INTO SeedFields VALUES
    ('S', '8',  '2', '1', 'Address',                    'ADDRESS'),
    ('S', '9',  '2', '1', 'City',                       'CITY'),
    ('S', '9',  '5', '1', 'State',                      'ST'),
    ('S', '9',  '8', '1', 'Zip',                        'ZIP'),
    ('S', '10', '2', '1', 'Proximity to Subject',       'PROXIMITY'),
    ('S', '11', '2', '1', 'Sale Price',                 'SELLINGPR'),
    ('S', '12', '2', '1', 'Sale Price/Gross Liv. Area', 'PRICEGLA'),
    ('S', '13', '2', '1', 'Data Source(s)',             'DATASOURCE'),
    ('S', '14', '2', '1', 'Verification Source(s)',     'VERIFSOURCE'),
    ('S', '15', '2', '2', 'Sale or Financing',          'SALETYPE'),
    ('S', '16', '2', '2', 'Concessions',                'CONCESSIONS'),
    ('S', '17', '2', '1', 'Date of Sale/Time',          'SALEDATE'),
    ('S', '18', '2', '1', 'Location',                   'LOCATION'),
    ('S', '19', '2', '1', 'Leasehold/Fee Simple',       'LEASEHOLDFEE'),
    ('S', '20', '2', '1', 'Site',                       'SITESIZE'),
    ('S', '21', '2', '1', 'View',                       'VIEW'),
    ('S', '22', '2', '1', 'Design (Style)',             'DESIGNAPPL'),
    ('S', '23', '2', '1', 'Quality of Construction',    'QUALITY'),
    ('S', '24', '2', '1', 'Actual Age',                 'AGE'),
    ('S', '25', '2', '1', 'Year Built',                 'YEARBUILT'),
    ('S', '26', '2', '1', 'Condition',                  'CONDITION'),
    ('S', '27', '2', '1', 'Total Rooms',                'TOTALROOMS'),
    ('S', '27', '4', '1', 'Bedrooms',                   'BEDROOM'),
    ('S', '27', '6', '1', 'Baths',                      'BATH'),
    ('S', '28', '2', '1', 'Gross Living Area',          'GLA'),
    ('S', '29', '2', '1', 'Basement & Finished',        'BASEMENT'),
    ('S', '30', '2', '1', 'Rooms Below Grade',          'BSMTFINISH'),
    ('S', '31', '2', '1', 'Functional Utility',         'FUNCUTIL'),
    ('S', '32', '2', '1', 'Heating/Cooling',            'HEATING'),
    ('S', '33', '2', '1', 'Energy Efficient Items',     'ENERGYEFF'),
    ('S', '34', '2', '1', 'Garage/Carport',             'GARAGE'),
    ('S', '35', '2', '1', 'Porch/Patio/Deck',           'PORCHPATI2'),
    ('S', '36', '2', '1', 'Pool',                       'POOL'),
    ('S', '37', '2', '1', 'Fireplace(s)',               'FIREPLACES'),
    ('S', '38', '2', '1', 'MLS Number',                 'MLSNUMBER'),
    ('S', '39', '2', '1', 'Days on Market',             'DOM'),
    ('S', '100', '2', '1', '<NO GRID>',                 'ADDRESS'),
    ('S', '101', '2', '1', '<NO GRID>',                 'SELLINGPR'),
    ('R', '8',  '2', '1', 'Address',                    'ADDRESS'),
    ('R', '9',  '2', '1', 'City',                       'CITY'),
    ('R', '9',  '5', '1', 'State',                      'ST'),
    ('R', '9',  '8', '1', 'Zip',                        'ZIP'),
    ('R', '10', '2', '1', 'Proximity to Subject',       'PROXIMITY'),
    ('R', '11', '2', '1', 'Monthly Rent',               'SELLINGPR'),
    ('R', '12', '2', '1', 'Date of Lease',              'SALEDATE'),
    ('R', '13', '2', '1', 'Data Source(s)',             'DATASOURCE'),
    ('R', '14', '2', '1', 'Location',                   'LOCATION'),
    ('R', '15', '2', '1', 'Site',                       'SITESIZE'),
    ('R', '16', '2', '1', 'Design (Style)',             'DESIGNAPPL'),
    ('R', '17', '2', '1', 'Year Built',                 'YEARBUILT'),
    ('R', '18', '2', '1', 'Condition',                  'CONDITION'),
    ('R', '19', '2', '1', 'Total Rooms',                'TOTALROOMS'),
    ('R', '19', '4', '1', 'Bedrooms',                   'BEDROOM'),
    ('R', '19', '6', '1', 'Baths',                      'BATH'),
    ('R', '20', '2', '1', 'Gross Living Area',          'GLA'),
    ('R', '21', '2', '1', 'Garage/Carport',             'GARAGE'),
    ('R', '100', '2', '1', '<NO GRID>',                 'ADDRESS'),
    ('L', '8',  '2', '1', 'Address',                    'ADDRESS'),
    ('L', '9',  '2', '1', 'City',                       'CITY'),
    ('L', '9',  '5', '1', 'State',                      'ST'),
    ('L', '9',  '8', '1', 'Zip',                        'ZIP'),
    ('L', '10', '2', '1', 'Proximity to Subject',       'PROXIMITY'),
    ('L', '11', '2', '1', 'Original List Price',        'ORIGLISTPRICE'),
    ('L', '12', '2', '1', 'Original List Date',         'ORIGLISTDATE'),
    ('L', '13', '2', '1', 'Current List Price',         'LASTLISTPRICE'),
    ('L', '14', '2', '1', 'Current List Date',          'LASTLISTDATE'),
    ('L', '15', '2', '1', 'Days on Market',             'LISTINGDOM'),
    ('L', '16', '2', '1', 'Contract Date',              'CONTRACTDATE'),
    ('L', '17', '2', '1', 'Data Source(s)',             'DATASOURCE'),
    ('L', '18', '2', '1', 'MLS Number',                 'MLSNUMBER'),
    ('L', '19', '2', '1', 'Site',                       'SITESIZE'),
    ('L', '20', '2', '1', 'Year Built',                 'YEARBUILT'),
    ('L', '21', '2', '1', 'Condition',                  'CONDITION'),
    ('L', '22', '2', '1', 'Total Rooms',                'TOTALROOMS'),
    ('L', '22', '4', '1', 'Bedrooms',                   'BEDROOM'),
    ('L', '22', '6', '1', 'Baths',                      'BATH'),
    ('L', '23', '2', '1', 'Gross Living Area',          'GLA'),
    ('L', '100', '2', '1', '<NO GRID>',                 'ADDRESS');

INSERT INTO Comp2vrn (FormType, COMPTYPE, COMP, "row", cell, Description, FIELDNAME, formname, "offset")
    SELECT f.FormType, p.COMPTYPE, p.COMP, s.r, s.c, s.Description, s.FIELDNAME, f.FormType || p.suffix, s.o
    FROM SeedForms f, SeedPages p, SeedFields s
    WHERE s.kind = p.kind
    ORDER BY f.FormType, p.COMPTYPE, p.COMP, CAST(s.r AS INTEGER), CAST(s.c AS INTEGER);

INSERT INTO Comp2vrn10 (FormType, CompType, Comp, Description, "row", cell, fieldname, HOffset)
    SELECT FormType, 'Sale', COMP, Description, "row", cell, FIELDNAME, "offset"
    FROM Comp2vrn
    WHERE COMPTYPE = 'SALE' AND COMP = '1' AND Description <> '<NO GRID>';

DROP TABLE SeedFields;
DROP TABLE SeedPages;
DROP TABLE SeedForms;
