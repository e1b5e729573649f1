-- rules.mdb: the rules catalogue. One row for every rule name the rules
-- engine knows; the prompt definition dialog offers each row in the rule
-- pickers of the kinds of cell it is flagged for (PromptRule, DataRule,
-- OrvRule), in the first of its categories Append, Remove, Replace,
-- Extract, Case, Math, Misc, and also under Favorites when so flagged.
-- A picked row becomes a rule: with dialogrequired set its parameters are
-- asked for by the dialog DialogForm names (APPENDFIELD, APPENDFIELD2 and
-- MATH choose other prompts, INPUTBOX2 asks for two texts labelled
-- DialogPrompt1 and DialogPrompt2, EXTRACT for a search text and an ending,
-- LISTBOX for a list, LISTBOXES for pairs); any other DialogForm asks
-- through an input box titled dialogtitle with the prompt dialogData.
-- Explanation says what the rule does, in the appraiser's words.
--
-- The rows are ours: which rules are offered where, their categories and
-- their questions were chosen for this program. The program only reads
-- the catalogue; a replaced rules.mdb in the program folder is used as is.

CREATE TABLE rules (
    Description    VARCHAR(100) COLLATE NOCASE,
    PromptRule     YESNO NOT NULL DEFAULT 0,
    DataRule       YESNO NOT NULL DEFAULT 0,
    OrvRule        YESNO NOT NULL DEFAULT 0,
    Append         YESNO NOT NULL DEFAULT 0,
    Remove         YESNO NOT NULL DEFAULT 0,
    Replace        YESNO NOT NULL DEFAULT 0,
    Extract        YESNO NOT NULL DEFAULT 0,
    "Case"         YESNO NOT NULL DEFAULT 0,
    Math           YESNO NOT NULL DEFAULT 0,
    Misc           YESNO NOT NULL DEFAULT 0,
    Favorites      YESNO NOT NULL DEFAULT 0,
    dialogrequired YESNO NOT NULL DEFAULT 0,
    dialogtitle    VARCHAR(100),
    dialogData     VARCHAR(255),
    DialogForm     VARCHAR(20),
    DialogPrompt1  VARCHAR(255),
    DialogPrompt2  VARCHAR(255),
    regexpression  VARCHAR(255),
    regreplace     VARCHAR(255),
    Ruletype       VARCHAR(10),
    Explanation    TEXT
);

-- Columns in table order: Description; PromptRule, DataRule, OrvRule;
-- Append, Remove, Replace, Extract, Case, Math, Misc, Favorites;
-- dialogrequired; dialogtitle, dialogData, DialogForm, DialogPrompt1,
-- DialogPrompt2, regexpression, regreplace, Ruletype; Explanation.

INSERT INTO rules VALUES ('APPEND CHARACTER(S)',
    1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1,
    'Append Characters', 'Type the characters to add at the end of the value:', '', '', '', '', '', 'FUNCTION',
    'Adds the characters you type to the end of the value ("1,250" becomes "1,250 sf" with " sf").');
INSERT INTO rules VALUES ('PREFIX CHARACTER(S)',
    1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Prefix Characters', 'Type the characters to put in front of the value:', '', '', '', '', '', 'FUNCTION',
    'Puts the characters you type in front of the value ("250,000" becomes "$250,000" with "$").');
INSERT INTO rules VALUES ('APPEND FIELD',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    '', '', 'APPENDFIELD', '', '', '', '', 'FUNCTION',
    'Adds the value of another prompt of this layout, as captured, to the end of the value.');
INSERT INTO rules VALUES ('APPEND FIELD WITH RULES',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    '', '', 'APPENDFIELD', '', '', '', '', 'FUNCTION',
    'Adds the value of another prompt of this layout, after that prompt''s own rules, to the end of the value.');
INSERT INTO rules VALUES ('PREFIX FIELD',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    '', '', 'APPENDFIELD', '', '', '', '', 'FUNCTION',
    'Puts the value of another prompt of this layout, as captured, in front of the value.');
INSERT INTO rules VALUES ('PREFIX FIELD WITH RULES',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    '', '', 'APPENDFIELD', '', '', '', '', 'FUNCTION',
    'Puts the value of another prompt of this layout, after that prompt''s own rules, in front of the value.');
INSERT INTO rules VALUES ('APPEND FIELDS WITH SAME PROMPT',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Repeated Values', 'Type the separator to put before the other values (or leave it empty):', '', '', '', '', '', 'FUNCTION',
    'When the label stands several times on the page (room sizes, for example), adds the values that follow its later appearances to the end of this one, after the separator you type.');
INSERT INTO rules VALUES ('APPEND SKIPPING THIS MANY FIELDS',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Skipping Fields', 'How many fields after this one is the field to add? (1 is the next field)', '', '', '', '', '', 'FUNCTION',
    'Adds the text of the page field that many fields after this value''s own field to the end of the value.');
INSERT INTO rules VALUES ('APPEND FIRST FIELD WITH DATA',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Adds the text of this value''s own page field to the end of the value, or, when that field is blank, the text of the next page field that holds some.');
INSERT INTO rules VALUES ('APPEND FIRST FIELD WITH ALL NUMBERS',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Adds the first page field, from this value''s own on, made only of digits and minus signs ("1995", not "1,995") to the end of the value.');
INSERT INTO rules VALUES ('APPEND FIRST FIELD WITH ALL LETTERS',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Adds the first page field, from this value''s own on, that holds text, trimmed, to the end of the value: letters, digits and punctuation all count.');
INSERT INTO rules VALUES ('APPEND FIRST FIELD MATCHING REGULAR EXPRESSION',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Adds the first page field, from this value''s own on, that holds text, trimmed, to the end of the value (no pattern is asked for: every field with text matches).');
INSERT INTO rules VALUES ('APPEND FIRST FIELD WITH A NUMBER',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Adds the first page field after the captured text that starts with a number or a minus sign, as it stands, to the end of the value.');
INSERT INTO rules VALUES ('APPEND FIRST FIELD WITH A LETTER',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Adds the first page field after the captured text that starts with a letter, as it stands, to the end of the value.');
INSERT INTO rules VALUES ('APPEND FIRST FIELD WITH A CHARACTER',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Field Starting With', 'Type the one character the field must start with:', '', '', '', '', '', 'FUNCTION',
    'Adds the first page field after the captured text that starts with the character you type to the end of the value.');
INSERT INTO rules VALUES ('APPEND A SIBLING',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append A Sibling', 'Type the separator to put between the two texts:', '', '', '', '', '', 'FUNCTION',
    'Takes the captured text and adds, after the separator you type, the next page field in the prompt''s direction when it is written in the same style (the rest of an address, for example).');
INSERT INTO rules VALUES ('APPEND A COUSIN',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append A Cousin', 'Type the separator to put between the two texts:', '', '', '', '', '', 'FUNCTION',
    'Takes the captured text and adds, after the separator you type, the next page field in the prompt''s direction, whatever its style.');
INSERT INTO rules VALUES ('APPEND SIBLINGS',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Siblings', 'Type the separator to put between the texts:', '', '', '', '', '', 'FUNCTION',
    'Takes the captured text and adds every following page field in the prompt''s direction written in the same style, each after the separator you type.');
INSERT INTO rules VALUES ('APPEND CHILD # (DATA RELATIONSHIPS)',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Child', 'Which child of the label''s page element? (1 is the first)', '', '', '', '', '', 'FUNCTION',
    'Adds the text of that child of the label''s page element (a cell of a table row, for example) to the end of the value.');
INSERT INTO rules VALUES ('APPEND CHILDREN (DATA RELATIONSHIPS)',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Children', 'Type the separator to put between the texts:', '', '', '', '', '', 'FUNCTION',
    'Adds the texts of all children of the label''s page element to the end of the value, joined by the separator you type.');
INSERT INTO rules VALUES ('APPEND SIBLING # (DATA RELATIONSHIPS)',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Sibling', 'Which sibling of the label''s page element? (counted from the second element of their parent, 1 first)', '', '', '', '', '', 'FUNCTION',
    'Adds the text of that sibling of the label''s page element to the end of the value.');
INSERT INTO rules VALUES ('APPEND SIBLINGS (DATA RELATIONSHIPS)',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Siblings', 'Type the separator to put between the texts:', '', '', '', '', '', 'FUNCTION',
    'Adds the texts of all siblings of the label''s page element to the end of the value, joined by the separator you type.');
INSERT INTO rules VALUES ('APPEND GRANDCHILD # (DATA RELATIONSHIPS)',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Grandchild', 'Which grandchild of the label''s page element? (1 is the first)', '', '', '', '', '', 'FUNCTION',
    'Adds the text of that grandchild of the label''s page element to the end of the value.');
INSERT INTO rules VALUES ('APPEND GRANDCHILDREN (DATA RELATIONSHIPS)',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Grandchildren', 'Type the separator to put between the texts:', '', '', '', '', '', 'FUNCTION',
    'Adds the texts of all grandchildren of the label''s page element to the end of the value, joined by the separator you type.');
INSERT INTO rules VALUES ('APPEND GREAT-GRANDCHILD # (DATA RELATIONSHIPS)',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Great-Grandchild', 'Which great-grandchild of the label''s page element? (1 is the first)', '', '', '', '', '', 'FUNCTION',
    'Adds the text of that great-grandchild of the label''s page element to the end of the value.');
INSERT INTO rules VALUES ('APPEND GREAT-GRANDCHILDREN (DATA RELATIONSHIPS)',
    0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    'Append Great-Grandchildren', 'Type the separator to put between the texts:', '', '', '', '', '', 'FUNCTION',
    'Adds the texts of all great-grandchildren of the label''s page element to the end of the value, joined by the separator you type.');
INSERT INTO rules VALUES ('CLEAR RESULTS',
    1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Empties the value, so nothing is captured or sent for this field.');
INSERT INTO rules VALUES ('REMOVE SPECIFIED CHARACTER(S)',
    1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1,
    'Remove Characters', 'Type every character to remove (for example $, to remove dollar signs and commas):', '', '', '', '', '', 'REMOVE',
    'Removes every one of the characters you type wherever it stands ("$1,250" becomes "1250" with "$,").');
INSERT INTO rules VALUES ('REMOVE RIGHT OF CHARACTER(S)',
    1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1,
    'Remove Right Of', 'Type the characters: they and everything after them are removed:', '', '', '', '', '', 'FUNCTION',
    'Keeps only what comes before the first place the characters you type appear ("1,850 sq ft" becomes "1,850" with " sq").');
INSERT INTO rules VALUES ('REMOVE LEFT OF CHARACTER(S)',
    1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1,
    'Remove Left Of', 'Type the characters: they and everything before them are removed:', '', '', '', '', '', 'FUNCTION',
    'Keeps only what comes after the first place the characters you type appear ("MLS#: 40123" becomes " 40123" with ":").');
INSERT INTO rules VALUES ('REMOVE ANY OF THE ITEMS WITHIN THIS LIST',
    1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1,
    '', '', 'LISTBOX', '', '', '', '', 'FUNCTION',
    'Removes each text of the list you make from the value, once each ("1200 sq ft" becomes "1200 " with "sq ft").');
INSERT INTO rules VALUES ('REMOVE ADDRESS NUMBER',
    0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Removes the house number from a street address ("123 Main St" becomes "Main St"): an address that does not start with a number gives an empty value.');
INSERT INTO rules VALUES ('REMOVE ADDRESS NAME',
    0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps only the house number of a street address ("123 Main St" becomes "123"): an address that does not start with a number gives an empty value.');
INSERT INTO rules VALUES ('CUSTOM RULE REMOVE',
    1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1,
    'Custom Remove', 'Type the pattern (regular expression) of the text to remove:', '', '', '', '', '', 'FUNCTION',
    'Removes the first text that matches the pattern you type (a regular expression, any letter case).');
INSERT INTO rules VALUES ('REMOVE ALL CELLS PRIOR TO THIS CELL (SKIP CELLS)',
    1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1,
    'Skip Cells Before', 'How many page fields before this one should stay? (0 keeps none)', '', '', '', '', '', 'FUNCTION',
    'Makes the rest of the layout ignore the page fields before this label (keeping the number you type), so a later label that also appears higher on the page is found below this one.');
INSERT INTO rules VALUES ('REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)',
    1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Makes the rest of the layout ignore the page fields after this label, so a later label is only found above it.');
INSERT INTO rules VALUES ('TRANSLATE CHARACTERS FROM A LIST',
    1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1,
    '', '', 'LISTBOXES', '', '', '', '', 'FUNCTION',
    'Replaces each text of the left column by the text beside it wherever it appears ("Gas Pack" becomes "GFWA CAC").');
INSERT INTO rules VALUES ('STANDARD HEAT AIR TRANSLATION TABLE',
    0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns the heating and cooling words of a listing into report abbreviations ("Heat Pump" becomes "EHP", "Natural Gas" becomes "GFWA", "Central" becomes "CAC").');
INSERT INTO rules VALUES ('TRANSLATE CHARACTERS',
    1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1,
    '', '', 'INPUTBOX2', 'Find these characters:', 'Put these characters in their place:', '', '', 'FUNCTION',
    'Replaces the first place the characters you find appear by the characters you give: this can add to a word, shorten it or replace it ("Main Street" becomes "Main St" with "Street" and "St").');
INSERT INTO rules VALUES ('CUSTOM RULE REPLACE',
    1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1,
    '', '', 'INPUTBOX2', 'Pattern (regular expression) to find:', 'Text to put in its place:', '', '', 'FUNCTION',
    'Replaces the first text that matches the pattern you give (a regular expression, any letter case) by the text you give.');
INSERT INTO rules VALUES ('PROMPT IS EQUAL TO',
    1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1,
    'Fixed Value', 'Type the value to use whatever the page shows:', '', '', '', '', '', 'FUNCTION',
    'Gives the value you type, whatever the page shows (for example "Fee Simple").');
INSERT INTO rules VALUES ('REPLACE ZERO TO NONE',
    0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns the first zero into the word "None" (a "0" fireplace count becomes "None").');
INSERT INTO rules VALUES ('REPLACE ZERO TO SPACE',
    0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns the first zero into a blank.');
INSERT INTO rules VALUES ('REPLACE ZERO TO NULL',
    0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns the first zero into a blank, as Replace Zero To Space does.');
INSERT INTO rules VALUES ('REPLACE NONE TO ZERO',
    0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns the first word "None" (any letter case) into "0".');
INSERT INTO rules VALUES ('REPLACE SPACE TO ZERO',
    0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns the first blank into "0".');
INSERT INTO rules VALUES ('REPLACE NUMBERS TO TEXT',
    0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Spells out the first of each digit as a word ("3" becomes "Three").');
INSERT INTO rules VALUES ('REPLACE TEXT TO NUMBERS',
    0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns the first of each number word, in any letter case, into its digit ("Three" becomes "3").');
INSERT INTO rules VALUES ('REPLACE UNPRINTABLE CHARACTERS TO SPACES',
    1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns the first non-breaking space of the page text into an ordinary blank.');
INSERT INTO rules VALUES ('EXTRACT DATA WITHIN TEXT',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1,
    '', '', 'EXTRACT', '', '', '', '', 'FUNCTION',
    'Takes the text that follows the words you type up to the ending you choose: the end of the line, any unprintable character, or characters you type ("Taxes: 3,250 / yr" gives " 3,250 " after "Taxes:" and up to "/").');
INSERT INTO rules VALUES ('EXTRACT MULTIPLE OCCURANCES',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1,
    'Extract Every Occurrence', 'Type the words that come before each value:', '', '', '', '', '', 'FUNCTION',
    'Takes the text after every appearance of the words you type, each up to the end of its line, and lists them with commas.');
INSERT INTO rules VALUES ('EXTRACT BETWEEN TWO WORDS',
    1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1,
    '', '', 'INPUTBOX2', 'Start after these words:', 'Stop before these words:', '', '', 'FUNCTION',
    'Takes the text between the two words you give ("Beds: 3 Baths: 2" gives " 3 " between "Beds:" and "Baths").');
INSERT INTO rules VALUES ('DATA FOLLOWS THIS CHARACTER',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1,
    'Data Follows Character', 'Type the character (or text) that comes just before the value in the label:', '', '', '', '', '', 'FUNCTION',
    'Takes the value from the label''s own page text, in place of the captured text: what follows the character you type (the label "Sq Ft: 1,850" gives " 1,850" with ":").');
INSERT INTO rules VALUES ('SKIP A FIELD',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Takes the text of the page field right after the label, in place of the captured text.');
INSERT INTO rules VALUES ('SKIP THIS MANY FIELDS',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1,
    'Skip Fields', 'How many fields to skip after the one right after the label? (0 takes the field right after it)', '', '', '', '', '', 'FUNCTION',
    'Takes the text of a page field after the label, in place of the captured text: 0 takes the field right after the label, 1 the one after that, and so on.');
INSERT INTO rules VALUES ('ADDRESS PORTION',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps the street address of a full address, with the comma after it ("123 Main St, Springfield, IL 62704" gives "123 Main St,").');
INSERT INTO rules VALUES ('CITY PORTION',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps the city of a full address ("123 Main St, Springfield, IL 62704" gives "Springfield").');
INSERT INTO rules VALUES ('STATE PORTION',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps the state of a full address ("123 Main St, Springfield, IL 62704" gives "IL").');
INSERT INTO rules VALUES ('ZIP PORTION',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps the ZIP code of a full address ("123 Main St, Springfield, IL 62704" gives "62704").');
INSERT INTO rules VALUES ('COUNTY PORTION',
    0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps what follows the ZIP code of a full address, where a county is written ("123 Main St, Springfield, IL 62704 Sangamon" gives "Sangamon").');
INSERT INTO rules VALUES ('MATCH LEFT CHARACTERS',
    1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1,
    'Match Left Characters', 'Type the characters to match (for a value only their number counts, for a same-cell prompt the characters the cell starts with):', '', '', '', '', '', 'FUNCTION',
    'Keeps the first characters of the value (as many as you typed) when they are the same as the first characters captured. On a prompt taught with SAMECELL (the value in its own cell) it chooses the cells the prompt takes: those whose text starts with the characters typed, as capitals where they are letters (a price''s "$").');
INSERT INTO rules VALUES ('MATCH RIGHT CHARACTERS',
    1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1,
    'Match Right Characters', 'Type the characters to match (for a value only their number counts, for a same-cell prompt the characters the cell ends with):', '', '', '', '', '', 'FUNCTION',
    'Keeps the last characters of the value (as many as you typed) when they are the same as the last characters captured. On a prompt taught with SAMECELL (the value in its own cell) it chooses the cells the prompt takes: those whose text ends with the characters typed, as capitals where they are letters ("SQ FT").');
INSERT INTO rules VALUES ('UPPERCASE',
    1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Writes the value in capital letters ("Main St" becomes "MAIN ST").');
INSERT INTO rules VALUES ('LOWERCASE',
    1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Writes the value in small letters ("MAIN ST" becomes "main st").');
INSERT INTO rules VALUES ('PROPERCASE',
    1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Starts every word with a capital letter and writes the rest small ("MAIN STREET" becomes "Main Street").');
INSERT INTO rules VALUES ('FORMAT THE NUMBER, TEXT, OR DATE',
    0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1,
    'Format', 'Type the format (for example #,##0 or mm/dd/yyyy):', '', '', '', '', '', 'FUNCTION',
    'Writes the value in the format you type: numbers ("1234.5" becomes "1,234.50" with "#,##0.00"), dates ("5/1/2024" becomes "05/01/2024" with "mm/dd/yyyy") or text.');
INSERT INTO rules VALUES ('ADD BY NUMBER',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    'Add', 'Type the number to add:', '', '', '', '', '', 'FUNCTION',
    'Adds the number you type to the value.');
INSERT INTO rules VALUES ('SUBTRACT BY NUMBER',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    'Subtract', 'Type the number to subtract:', '', '', '', '', '', 'FUNCTION',
    'Subtracts the number you type from the value.');
INSERT INTO rules VALUES ('MULTIPLY BY NUMBER',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    'Multiply', 'Type the number to multiply by:', '', '', '', '', '', 'FUNCTION',
    'Multiplies the value by the number you type ("$1,250" times 12 gives "15000").');
INSERT INTO rules VALUES ('DIVIDE BY A NUMBER',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    'Divide', 'Type the number to divide by:', '', '', '', '', '', 'FUNCTION',
    'Divides the value by the number you type (acres from square feet with 43560).');
INSERT INTO rules VALUES ('ADD BY FIELD',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'APPENDFIELD', '', '', '', '', 'FUNCTION',
    'Adds the number of another prompt (after its rules) to the value.');
INSERT INTO rules VALUES ('SUBTRACT BY FIELD',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'APPENDFIELD', '', '', '', '', 'FUNCTION',
    'Subtracts the number of another prompt (after its rules) from the value.');
INSERT INTO rules VALUES ('MULTIPLY BY FIELD',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'APPENDFIELD', '', '', '', '', 'FUNCTION',
    'Multiplies the value by the number of another prompt (after its rules): both must start with a digit.');
INSERT INTO rules VALUES ('DIVIDE BY FIELD',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'APPENDFIELD', '', '', '', '', 'FUNCTION',
    'Divides the value by the number of another prompt (after its rules), such as price by living area, and gives nothing when that number is 0.');
INSERT INTO rules VALUES ('FIELD ADD BY FIELD',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'MATH', '', '', '', '', 'FUNCTION',
    'Gives the sum of two other prompts'' numbers (after their rules).');
INSERT INTO rules VALUES ('FIELD SUBTRACT BY FIELD',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'MATH', '', '', '', '', 'FUNCTION',
    'Gives the first prompt''s number less the second''s (after their rules).');
INSERT INTO rules VALUES ('FIELD MULTIPLY BY FIELD',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'MATH', '', '', '', '', 'FUNCTION',
    'Gives the product of two other prompts'' numbers (after their rules).');
INSERT INTO rules VALUES ('FIELD DIVIDE BY FIELD',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'MATH', '', '', '', '', 'FUNCTION',
    'Gives the first prompt''s number divided by the second''s (after their rules), such as sale price per square foot: nothing when the second is 0.');
INSERT INTO rules VALUES ('INVERT SIGN',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns a positive number negative and a negative one positive.');
INSERT INTO rules VALUES ('INVERT NUMBER',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives 1 divided by the value.');
INSERT INTO rules VALUES ('ABSOLUTE VALUE',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives the number without its minus sign ("-3.50" becomes "3.5").');
INSERT INTO rules VALUES ('NEGATIVE VALUE',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives the number with a minus sign ("12" becomes "-12").');
INSERT INTO rules VALUES ('CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Turns a year built after 1800 into the age in years this year, and other values stay as they are.');
INSERT INTO rules VALUES ('STORE A',
    1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps the value in memory A for a later rule, and the value itself stays as it is.');
INSERT INTO rules VALUES ('STORE B',
    1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps the value in memory B for a later rule, and the value itself stays as it is.');
INSERT INTO rules VALUES ('RECALL A',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives the value kept in memory A.');
INSERT INTO rules VALUES ('RECALL B',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives the value kept in memory B.');
INSERT INTO rules VALUES ('CLEAR A',
    1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Empties memory A, and the value stays as it is.');
INSERT INTO rules VALUES ('CLEAR B',
    1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Empties memory B: the value stays as it is.');
INSERT INTO rules VALUES ('ADD A AND B',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives memory A plus memory B.');
INSERT INTO rules VALUES ('SUBTRACT B FROM A',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives memory B less memory A (with 10 in A and 4 in B it gives -6).');
INSERT INTO rules VALUES ('MULTIPLY A TIMES B',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives memory A times memory B.');
INSERT INTO rules VALUES ('DIVIDE A BY B',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives memory A divided by memory B: the value stays as it is when B is empty.');
INSERT INTO rules VALUES ('STORE MEMORY POSITION 1-100',
    1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    'Store In Memory', 'Type the memory position (1 to 100):', '', '', '', '', '', 'FUNCTION',
    'Keeps the value in the memory position you type for a later rule, and the value itself stays as it is.');
INSERT INTO rules VALUES ('RECALL MEMORY POSITION 1-100',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    'Recall From Memory', 'Type the memory position (1 to 100):', '', '', '', '', '', 'FUNCTION',
    'Gives the value kept in the memory position you type.');
INSERT INTO rules VALUES ('CLEAR MEMORY POSITION 1-100',
    1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    'Clear Memory', 'Type the memory position (1 to 100):', '', '', '', '', '', 'FUNCTION',
    'Empties the memory position you type, and the value stays as it is.');
INSERT INTO rules VALUES ('ADD MEMORY POSITION X PLUS Y',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'INPUTBOX2', 'Memory position X:', 'Memory position Y:', '', '', 'FUNCTION',
    'Gives memory position X plus memory position Y.');
INSERT INTO rules VALUES ('SUBTRACT MEMORY POSITION Y FROM X',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'INPUTBOX2', 'Memory position X:', 'Memory position Y:', '', '', 'FUNCTION',
    'Gives memory position Y less memory position X (with 10 in X and 4 in Y it gives -6).');
INSERT INTO rules VALUES ('MULTIPLY MEMORY POSITION X TIMES Y',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'INPUTBOX2', 'Memory position X:', 'Memory position Y:', '', '', 'FUNCTION',
    'Gives memory position X times memory position Y.');
INSERT INTO rules VALUES ('DIVIDE MEMORY POSITION X BY Y',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'INPUTBOX2', 'Memory position X:', 'Memory position Y:', '', '', 'FUNCTION',
    'Gives memory position X divided by memory position Y.');
INSERT INTO rules VALUES ('CELL DATE DIFFERENCE CALCULATOR',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'APPENDFIELD2', '', '', '', '', 'FUNCTION',
    'Gives the years between the dates of two other prompts, as captured (a sale on 01/01/2024 after one on 12/31/2023 gives 1).');
INSERT INTO rules VALUES ('DATE DOM CALCULATOR',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1,
    '', '', 'APPENDFIELD2', '', '', '', '', 'FUNCTION',
    'Gives the listing date from a date and a days-on-market count of two other prompts (after their rules): 05/15/2024 and 30 give 04/15/2024.');
INSERT INTO rules VALUES ('DATE DIFFERENCE CALCULATOR',
    0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Empties memory B and gives an empty value. To compare two dates use Cell Date Difference Calculator.');
INSERT INTO rules VALUES ('VERIFY DATE',
    0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps the value only when it is a date, and anything else gives an empty value.');
INSERT INTO rules VALUES ('VERIFY DATE OR 1/1/1900',
    0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Keeps the value when it is a date, and anything else becomes 1/1/1900, the mark of a missing date.');
INSERT INTO rules VALUES ('TODAYS DATE',
    0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives today''s date.');
INSERT INTO rules VALUES ('CURRENT TIME',
    0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives the time of day now.');
INSERT INTO rules VALUES ('COPY PROMPT DATA',
    0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives the label''s own page text, in place of the captured value.');
INSERT INTO rules VALUES ('READ FIELD',
    0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1,
    '', '', 'APPENDFIELD', '', '', '', '', 'FUNCTION',
    'Gives the value of another prompt of this layout, as captured, in place of this value.');
INSERT INTO rules VALUES ('MATCH FIELD NUMBER',
    1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1,
    'Match Field Number', 'Type the value to use (for a same-cell prompt, the place of its cell in the page):', '', '', '', '', '', 'FUNCTION',
    'Gives the value you type, whatever the page shows. On a prompt taught with SAMECELL (the value in its own cell) it chooses the one cell the prompt takes: the cell at that place in the page''s order of fields.');
INSERT INTO rules VALUES ('CLOSEST TEXT',
    0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives the page markup of the block that holds the value, for checking a layout.');
INSERT INTO rules VALUES ('DISPLAY HTML',
    0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives the page markup of the block that holds the captured value, for checking a layout.');
INSERT INTO rules VALUES ('USE ALIAS',
    1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Gives an empty value: the prompt stands only as another name for a label.');
INSERT INTO rules VALUES ('SAVE PICTURES',
    0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
    '', '', '', '', '', '', '', 'FUNCTION',
    'Saves every picture of the page into the comparables program''s picture folder, and the value stays as it is.');
