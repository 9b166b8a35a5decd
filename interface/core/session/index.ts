export * from "./SessionStore";
