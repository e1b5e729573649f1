-- LayoutLink.mdb: one record per site key, linking the site to its layout
-- files. Key and text columns compare without case, as the old engine did.
-- Yes/no fields are INTEGER 0/1.
CREATE TABLE IF NOT EXISTS LayoutLink (
    WebSite            VARCHAR(255) COLLATE NOCASE,  -- the site key (upper case)
    LAYOUTlinkS        TEXT,                         -- layout file paths, each + CR LF
    PageBreak          VARCHAR(255) COLLATE NOCASE,  -- split pages of the site at this text
    LayoutLink         VARCHAR(255),                 -- one layout path (settings form)
    ContainsFrames     INTEGER NOT NULL DEFAULT 0,
    UserName           VARCHAR(100),
    Password           VARCHAR(100),                 -- kept for the settings form
    UserNameField      VARCHAR(100),
    PasswordField      VARCHAR(100),
    Submit             VARCHAR(100),
    PAGEBREAKTAG       VARCHAR(255),
    PAGEBREAKENDTAG    VARCHAR(255),
    DeleteHeader       INTEGER NOT NULL DEFAULT 0,
    DeleteLeadingTags  INTEGER NOT NULL DEFAULT 0,
    DeleteTrailingTags INTEGER NOT NULL DEFAULT 0,
    ReorderWebCells    INTEGER NOT NULL DEFAULT 0,
    ReorderPromptCells INTEGER NOT NULL DEFAULT 0,
    DeleteScripts      INTEGER NOT NULL DEFAULT 0,
    DeleteWebCells     INTEGER NOT NULL DEFAULT 0,
    DeletePromptCells  INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS LayoutLinkWebSite ON LayoutLink (WebSite);
