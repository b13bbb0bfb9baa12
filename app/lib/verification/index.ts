export { documentsOpener, registerDocumentsOpener, useDocumentsOpener } from "./documentsOpener";
