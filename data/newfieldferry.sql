-- The layout template: one file per site holds these nine tables.
-- Text sizes are the sizes the save cuts values to (VARCHAR(n)); TEXT
-- without a size is a memo and is stored whole. Names and keys compare
-- without case. Flags are BIT (1/0), codes SMALLINT.
--
-- Sizes: names, keys, targets, descriptions and rule parameters 255
-- characters (the longest text a layout editor accepts in one line);
-- colours, font sizes, cell kinds and page positions 50; element ids and
-- font faces 100. Label texts, inner HTML and memo parameters are memos.
--
-- DataRules and ORVRules carry the owning prompt's name (PromptName), so
-- cells of the same name under two prompts keep their own rules; older
-- layouts get the column and their rules' owners on upgrade.

CREATE TABLE PromptCells (
  PromptName VARCHAR(255) COLLATE NOCASE,
  BgColor VARCHAR(50) COLLATE NOCASE,
  bold BIT,
  Enabled BIT,
  FgColor VARCHAR(50) COLLATE NOCASE,
  FontFace VARCHAR(100) COLLATE NOCASE,
  FontSize VARCHAR(50) COLLATE NOCASE,
  id VARCHAR(100) COLLATE NOCASE,
  "Index" VARCHAR(50) COLLATE NOCASE,
  Celltype VARCHAR(50) COLLATE NOCASE,
  Data TEXT COLLATE NOCASE,
  BreakText TEXT COLLATE NOCASE,
  DataId VARCHAR(100) COLLATE NOCASE,
  DataText TEXT COLLATE NOCASE,
  Direction SMALLINT
);

CREATE TABLE PromptRules (
  Rulename VARCHAR(255) COLLATE NOCASE,
  PromptName VARCHAR(255) COLLATE NOCASE,
  PromptNameRuleName VARCHAR(255) COLLATE NOCASE,
  description VARCHAR(255) COLLATE NOCASE,
  Parameter1 VARCHAR(255) COLLATE NOCASE,
  Parameter2 VARCHAR(255) COLLATE NOCASE,
  ParameterMemo TEXT COLLATE NOCASE,
  regexp VARCHAR(255) COLLATE NOCASE,
  regreplace VARCHAR(255) COLLATE NOCASE,
  ruletype VARCHAR(50) COLLATE NOCASE,
  TargetField VARCHAR(255) COLLATE NOCASE DEFAULT ''
);

CREATE TABLE DataCells (
  PromptName VARCHAR(255) COLLATE NOCASE,
  PromptNameDataName VARCHAR(255) COLLATE NOCASE,
  DataName VARCHAR(255) COLLATE NOCASE,
  "Index" VARCHAR(50) COLLATE NOCASE,
  Id VARCHAR(100) COLLATE NOCASE,
  Data TEXT COLLATE NOCASE,
  TargetField VARCHAR(255) COLLATE NOCASE,
  TargetType VARCHAR(50) COLLATE NOCASE,
  "Key" BIT,
  "Default" BIT,
  Enabled BIT,
  DataIndex VARCHAR(50) COLLATE NOCASE,
  CellType VARCHAR(50) COLLATE NOCASE,
  BreakText TEXT COLLATE NOCASE,
  Direction SMALLINT,
  RelationShip SMALLINT
);

CREATE TABLE DataRules (
  RuleName VARCHAR(255) COLLATE NOCASE,
  DataName VARCHAR(255) COLLATE NOCASE,
  DataNameRuleName VARCHAR(255) COLLATE NOCASE,
  description VARCHAR(255) COLLATE NOCASE,
  Parameter1 VARCHAR(255) COLLATE NOCASE,
  Parameter2 VARCHAR(255) COLLATE NOCASE,
  Parametermemo TEXT COLLATE NOCASE,
  regexp VARCHAR(255) COLLATE NOCASE,
  regreplace VARCHAR(255) COLLATE NOCASE,
  ruletype VARCHAR(50) COLLATE NOCASE,
  PromptName VARCHAR(255) COLLATE NOCASE,
  TargetField VARCHAR(255) COLLATE NOCASE DEFAULT ''
);

CREATE TABLE ORVCells (
  PromptNameOrvName VARCHAR(255) COLLATE NOCASE,
  PromptName VARCHAR(255) COLLATE NOCASE,
  OrvName VARCHAR(255) COLLATE NOCASE,
  "Index" VARCHAR(50) COLLATE NOCASE,
  Id VARCHAR(100) COLLATE NOCASE,
  Data TEXT COLLATE NOCASE,
  TargetField VARCHAR(255) COLLATE NOCASE,
  TargetType VARCHAR(50) COLLATE NOCASE,
  Enabled BIT,
  BreakText TEXT COLLATE NOCASE,
  OrvCell VARCHAR(50) COLLATE NOCASE,
  OrvRow VARCHAR(50) COLLATE NOCASE,
  Hoffset VARCHAR(50) COLLATE NOCASE,
  Description VARCHAR(255) COLLATE NOCASE,
  "Default" BIT,
  CellType VARCHAR(50) COLLATE NOCASE,
  Direction SMALLINT,
  RelationShip SMALLINT
);

CREATE TABLE ORVRules (
  RuleName VARCHAR(255) COLLATE NOCASE,
  OrvName VARCHAR(255) COLLATE NOCASE,
  OrvNameRuleName VARCHAR(255) COLLATE NOCASE,
  description VARCHAR(255) COLLATE NOCASE,
  Parameter1 VARCHAR(255) COLLATE NOCASE,
  Parameter2 VARCHAR(255) COLLATE NOCASE,
  ParameterMemo TEXT COLLATE NOCASE,
  regexp VARCHAR(255) COLLATE NOCASE,
  regreplace VARCHAR(255) COLLATE NOCASE,
  ruletype VARCHAR(50) COLLATE NOCASE,
  TargetField VARCHAR(255) COLLATE NOCASE DEFAULT '',
  PromptName VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE Settings (
  ContainsFrames BIT
);

CREATE TABLE ProfilePromptCells (
  bgcolor VARCHAR(50) COLLATE NOCASE,
  bold BIT,
  Enabled BIT,
  FgColor VARCHAR(50) COLLATE NOCASE,
  FontFace VARCHAR(100) COLLATE NOCASE,
  FontSize VARCHAR(50) COLLATE NOCASE,
  Name VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE ProfileDataCells (
  bgcolor VARCHAR(50) COLLATE NOCASE,
  bold BIT,
  Enabled BIT,
  FgColor VARCHAR(50) COLLATE NOCASE,
  FontFace VARCHAR(100) COLLATE NOCASE,
  FontSize VARCHAR(50) COLLATE NOCASE,
  Name VARCHAR(255) COLLATE NOCASE
);

CREATE INDEX PromptRulesByPrompt ON PromptRules (PromptName);
CREATE INDEX DataCellsByPrompt ON DataCells (PromptName);
CREATE INDEX DataRulesByCell ON DataRules (DataName, PromptName);
CREATE INDEX ORVCellsByPrompt ON ORVCells (PromptName);
CREATE INDEX ORVRulesByCell ON ORVRules (OrvName, PromptName);
